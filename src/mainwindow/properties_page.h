#pragma once

// The properties page (TabProperties): the display's setup as four lists (light level,
// acoustic feedback for keys and for texts, display font) and the button that sets the
// display's clock. A user's choice changes the document's setup at once; the page follows
// the document's setup as it changes, and its product with ApplyProduct().

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace dz {

class TextDocument;
class TTdTexts;

class PropertiesPage : public QWidget {
  Q_OBJECT

public:
  // `document` must outlive the page.
  explicit PropertiesPage(TextDocument& document, QWidget* parent = nullptr);

  // Shows the setup and enables what the collection's product has.
  void ApplyProduct();

  QComboBox& CBLightLevel() const { return *m_lists[kLightLevel].list; }
  QComboBox& CBAcousticFeedbackKey() const { return *m_lists[kKeyFeedback].list; }
  QComboBox& CBAcousticFeedbackText() const { return *m_lists[kTextFeedback].list; }
  QComboBox& CBTextDisplayFont() const { return *m_lists[kFont].list; }
  QPushButton& ButtonSetClock() const { return *m_setClock; }

signals:
  void SetClockRequested();

private:
  enum Row { kLightLevel, kKeyFeedback, kTextFeedback, kFont, kRowCount };
  struct SetupList {
    QLabel* label = nullptr;
    QComboBox* list = nullptr;
    int setupPosition = 0;
    char firstValue = '0'; // the setup character of the first item
  };

  void AddList(Row row, const char* labelName, const char* listName, int setupPosition,
               char firstValue, const QStringList& items);
  void ListChosen(Row row, int item);
  void ShowSetupValue(const SetupList& setupList);
  void ShowAvailability(const SetupList& setupList, bool available);

  TextDocument& m_document;
  const TTdTexts& m_texts;
  std::array<SetupList, kRowCount> m_lists;
  QLabel* m_clockLabel = nullptr;
  QPushButton* m_setClock = nullptr;
};

} // namespace dz
