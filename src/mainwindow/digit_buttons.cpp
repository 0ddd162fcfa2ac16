/*
 * Fills two group boxes with tool buttons and turns a click on one into a DigitClicked signal
 * carrying a digit character and a kind. The constructor creates both groups before it runs the
 * builders, which use them as parents for the buttons and layouts. The builders also store the
 * buttons in arrays indexed by digit value or code, and the lookups and enabling methods work from
 * those arrays.
 */
#include "mainwindow/digit_buttons.h"

#include "mainwindow/digit_button.h"
#include "mainwindow/kind_colors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>

namespace dz {
namespace {

constexpr QSize kButtonSize{23, 22};

// The upper captions stand for the clock digit of each code, 0 to 9, until the
// catalog's words replace them.
constexpr std::array<const char*, 10> kClockFieldCaptions{"m", "m", "h", "h", "D",
                                                          "D", "M", "M", "Y", "Y"};

QToolButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QColor& colour) {
  auto* button = new DigitButton(colour, parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setFixedSize(kButtonSize);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QGridLayout* TightGrid(QGroupBox* group) {
  // Constructing the grid on the group installs it as the group's layout, so the group owns it.
  auto* grid = new QGridLayout(group);
  grid->setSpacing(0);
  return grid;
}

} // namespace

// 7 gives '7' and 11 gives 'A' + 1, 'B'. The range is not checked: 16 would give 'G'.
char DigitCharacter(int value) {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + (value - 10));
}

DigitButtons::DigitButtons(QWidget* parent)
    : QObject(parent), m_variableGroup(new QGroupBox(parent)),
      m_timeDateGroup(new QGroupBox(parent)) {
  m_variableGroup->setObjectName(QStringLiteral("GbVariableDigits"));
  m_timeDateGroup->setObjectName(QStringLiteral("GbTimeDateDigits"));
  BuildVariableKeypad();
  BuildTimeDateRows();
}

void DigitButtons::BuildVariableKeypad() {
  QGridLayout* grid = TightGrid(m_variableGroup);
  for (int value = 0; value < 16; ++value) {
    const QString digit(QChar::fromLatin1(DigitCharacter(value)));
    QToolButton* button = MakeButton(m_variableGroup, QStringLiteral("spdVariable") + digit, digit,
                                     kVariableDigitColor);
    // F E D C / B A 9 8 / 7 6 5 4 / 3 2 1 0
    const int place = 15 - value;
    // Digit 6 has place 9, so it lands in row 2, column 1.
    grid->addWidget(button, place / 4, place % 4);
    // The value is captured by copy because the loop variable is gone when a click arrives.
    connect(button, &QToolButton::clicked, this,
            [this, value] { emit DigitClicked(DigitCharacter(value), ckVariable); });
    m_variable[static_cast<std::size_t>(value)] = button;
  }
}

void DigitButtons::BuildTimeDateRows() {
  QGridLayout* grid = TightGrid(m_timeDateGroup);
  for (int code = 0; code < 10; ++code) {
    const QString digit = QString::number(code);
    const std::size_t slot = static_cast<std::size_t>(code);
    QToolButton* upper =
        MakeButton(m_timeDateGroup, QStringLiteral("spdTimerVar%1c").arg(code),
                   QString::fromLatin1(kClockFieldCaptions[slot]), kTimeDateDigitColor);
    QToolButton* lower = MakeButton(m_timeDateGroup, QStringLiteral("spdTimerVar%1").arg(code),
                                    digit, kTimeDateDigitColor);
    // Code 0 goes to column 9 and code 9 to column 0, so the upper captions read YYMMDDhhmm from
    // left to right.
    grid->addWidget(upper, 0, 9 - code);
    grid->addWidget(lower, 1, 9 - code);
    for (QToolButton* button : {upper, lower}) {
      // Both rows send the same character and kind, so a receiver cannot tell upper from lower.
      connect(button, &QToolButton::clicked, this,
              [this, code] { emit DigitClicked(DigitCharacter(code), ckTimeDate); });
    }
    m_timeDateUpper[slot] = upper;
    m_timeDateLower[slot] = lower;
  }
}

// at() throws std::out_of_range outside 0 to 15; a negative digit becomes a huge index and throws
// too.
QToolButton* DigitButtons::VariableButton(int digit) const {
  return m_variable.at(static_cast<std::size_t>(digit));
}

QToolButton* DigitButtons::TimeDateButton(int code, bool upper) const {
  return (upper ? m_timeDateUpper : m_timeDateLower).at(static_cast<std::size_t>(code));
}

void DigitButtons::SetVariablesEnabled(bool enabled) {
  for (QToolButton* button : m_variable) {
    button->setEnabled(enabled);
  }
}

void DigitButtons::SetTimeDateEnabled(bool enabled) {
  // One index serves both rows, as the arrays have the same size.
  for (std::size_t code = 0; code < m_timeDateUpper.size(); ++code) {
    m_timeDateUpper[code]->setEnabled(enabled);
    m_timeDateLower[code]->setEnabled(enabled);
  }
}

} // namespace dz
