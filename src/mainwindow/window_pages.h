#pragma once

// The two pages of the main window's page control, as the window sees them: the text page
// (list of texts, editing box, digit buttons) and the properties page (the display's setup
// and the clock button). The window reaches them only through the operations below.
//
// Until the pages themselves are built, plain stand-ins hold their places.

#include <QString>
#include <QWidget>

class QPushButton;

namespace dz {

class TTdTexts;
class UiServices;

class TextPagePlaceholder : public QWidget {
  Q_OBJECT

public:
  TextPagePlaceholder(TTdTexts& texts, UiServices& ui, QWidget* parent = nullptr);

  void SetBoxActive(bool active);
  void BrowseGridSelectCell(int column, int row);
  void ShowTextNumberStatus(int textIndex);
  void StoreBoxText();
  void Reload();
  void ApplyProduct();
  void ClearBox();
  // The widget that takes the focus when the window gives it to the text list.
  QWidget* BrowseGrid() const { return m_browseGrid; }

signals:
  void StatusPanelChanged(int panel, const QString& text);

private:
  TTdTexts& m_texts;
  QWidget* m_browseGrid;
};

class PropertiesPagePlaceholder : public QWidget {
  Q_OBJECT

public:
  PropertiesPagePlaceholder(TTdTexts& texts, QWidget* parent = nullptr);

  void ApplyProduct();

signals:
  void SetClockRequested();

private:
  TTdTexts& m_texts;
  QPushButton* m_buttonSetClock;
};

using TextPageWidget = TextPagePlaceholder;
using PropertiesPageWidget = PropertiesPagePlaceholder;

} // namespace dz
