#pragma once

// The find and replace bar below the text list: a find field with a case option and
// next/previous buttons, and, for replacing, a second row with the replacement and the
// Replace and Replace All buttons. It only collects what the user asks for; the window
// searches the collection. Escape closes it. It is a tool bar at the window's bottom, so
// it takes room from the list and the pages only while it is shown.

#include <QToolBar>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dz {

class NationalStringList;

class FindBar : public QToolBar {
  Q_OBJECT

public:
  // `catalog` gives the bar its words and must outlive it.
  explicit FindBar(const NationalStringList& catalog, QWidget* parent = nullptr);

  // Shows the bar, with the replace row or without, the find field focused and selected.
  void Open(bool withReplace);
  // The bar's words in the catalog's language.
  void ApplyTexts();

  QString Needle() const;
  QString Replacement() const;
  bool MatchCase() const;

signals:
  void FindRequested(bool backward);
  void ReplaceRequested();
  void ReplaceAllRequested();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Rewords the bar when the interface language changes while it is open.
  void changeEvent(QEvent* event) override;

private:
  const NationalStringList& m_catalog;
  QLabel* m_findLabel;
  QLabel* m_replaceLabel;
  QLineEdit* m_find;
  QCheckBox* m_matchCase;
  QPushButton* m_previous;
  QPushButton* m_next;
  QWidget* m_replaceRow;
  QLineEdit* m_replace;
  QPushButton* m_replaceOne;
  QPushButton* m_replaceAll;
  QPushButton* m_close;
};

} // namespace dz
