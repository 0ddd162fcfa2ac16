#pragma once

// The properties page (TabProperties): the display's setup as four lists (light level,
// acoustic feedback for keys and for texts, display font) and the button that sets the
// display's clock. A user's choice writes into the collection's setup at once; the
// page follows the collection's product and setup with ApplyProduct().

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace dz {

class TTdTexts;

class PropertiesPage : public QWidget {
  Q_OBJECT

public:
  explicit PropertiesPage(TTdTexts& texts, QWidget* parent = nullptr);

  // Told of every choice the user made in a list, after it was made: the 1-based setup
  // position and its character before and after.
  using SetupRecorder = std::function<void(int position, char before, char after)>;
  void SetSetupRecorder(SetupRecorder recorder) { m_recorder = std::move(recorder); }

  // Shows the setup and enables what the collection's product has.
  void ApplyProduct();

  QComboBox& CBLightLevel() const { return *m_lists[kLightLevel].list; }
  QComboBox& CBAcousticFeedbackKey() const { return *m_lists[kKeyFeedback].list; }
  QComboBox& CBAcousticFeedbackText() const { return *m_lists[kTextFeedback].list; }
  QComboBox& CBTextDisplayFont() const { return *m_lists[kFont].list; }
  QPushButton& ButtonSetClock() const { return *m_setClock; }

signals:
  void SetClockRequested();
  // The user changed the setup.
  void ModifiedByUser();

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

  TTdTexts& m_texts;
  std::array<SetupList, kRowCount> m_lists;
  QLabel* m_clockLabel = nullptr;
  QPushButton* m_setClock = nullptr;
  SetupRecorder m_recorder;
};

} // namespace dz
