#pragma once

// The digit buttons below the editing box: sixteen variable digits laid out as a keypad
// (GbVariableDigits) and twenty time/date digits in two rows, codes 9 down to 0 from left
// to right (GbTimeDateDigits). The buttons never take the focus, so the box keeps it.

#include "texts/td_message.h"

#include <QObject>

#include <array>

class QGroupBox;
class QToolButton;
class QWidget;

namespace dz {

class DigitButtons : public QObject {
  Q_OBJECT

public:
  explicit DigitButtons(QWidget* parent);

  QGroupBox* VariableGroup() const { return m_variableGroup; }
  QGroupBox* TimeDateGroup() const { return m_timeDateGroup; }

  // The button of variable digit 0 to 15 (spdVariable0 ... spdVariableF).
  QToolButton* VariableButton(int digit) const;
  // The upper (spdTimerVarNc) and lower (spdTimerVarN) button of time/date code 0 to 9.
  QToolButton* TimeDateButton(int code, bool upper) const;

  void SetVariablesEnabled(bool enabled);
  void SetTimeDateEnabled(bool enabled);

signals:
  // A button was clicked: the digit character ("0" to "9", "A" to "F") and its kind.
  void DigitClicked(char digit, dz::TCharKind kind);

private:
  void BuildVariableKeypad();
  void BuildTimeDateRows();

  QGroupBox* m_variableGroup;
  QGroupBox* m_timeDateGroup;
  std::array<QToolButton*, 16> m_variable{};
  std::array<QToolButton*, 10> m_timeDateUpper{};
  std::array<QToolButton*, 10> m_timeDateLower{};
};

// The digit character of a value 0 to 15.
char DigitCharacter(int value);

} // namespace dz
