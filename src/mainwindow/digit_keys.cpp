#include "mainwindow/digit_keys.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLocale>

#include <array>
#include <utility>

namespace dz {
namespace {

// X keycodes (evdev code + 8), what the xcb and Wayland platforms report as the native
// scan code. The offscreen platform has no keyboard; tests feed it the same codes.
constexpr std::array<std::pair<unsigned int, char>, 20> kDigitScanCodes{{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'},
    {17, '8'}, {18, '9'}, {19, '0'}, {79, '7'}, {80, '8'}, {81, '9'}, {83, '4'},
    {84, '5'}, {85, '6'}, {87, '1'}, {88, '2'}, {89, '3'}, {90, '0'},
}};

// Letter keys A to F where a QWERTY or QWERTZ keyboard has them; consulted only when the
// layout gives no Latin letter for the key (a Cyrillic or Greek layout, for instance).
constexpr std::array<std::pair<unsigned int, char>, 6> kLetterScanCodes{{
    {38, 'A'},
    {56, 'B'},
    {54, 'C'},
    {40, 'D'},
    {26, 'E'},
    {41, 'F'},
}};

// The symbols Shift makes of the digit keys 1 ... 9, 0.
constexpr std::array<std::pair<int, char>, 10> kUsShiftedDigits{{
    {'!', '1'},
    {'@', '2'},
    {'#', '3'},
    {'$', '4'},
    {'%', '5'},
    {'^', '6'},
    {'&', '7'},
    {'*', '8'},
    {'(', '9'},
    {')', '0'},
}};
constexpr std::array<std::pair<int, char>, 10> kGermanShiftedDigits{{
    {'!', '1'},
    {'"', '2'},
    {0xA7, '3'},
    {'$', '4'},
    {'%', '5'},
    {'&', '6'},
    {'/', '7'},
    {'(', '8'},
    {')', '9'},
    {'=', '0'},
}};

template <typename Key, std::size_t N>
char Find(const std::array<std::pair<Key, char>, N>& table, Key key) {
  for (const auto& [from, to] : table) {
    if (from == key) {
      return to;
    }
  }
  return 0;
}

bool IsLatinLetter(int key) {
  return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// The digit or letter "0" to "9", "A" to "F" on the physical key, or 0.
char KeyCharacter(const DigitKeyPress& press) {
  if (press.key >= Qt::Key_0 && press.key <= Qt::Key_9) {
    return static_cast<char>('0' + (press.key - Qt::Key_0));
  }
  if (press.key >= Qt::Key_A && press.key <= Qt::Key_F) {
    return static_cast<char>('A' + (press.key - Qt::Key_A));
  }
  if (const char digit = Find(kDigitScanCodes, press.nativeScanCode); digit != 0) {
    return digit;
  }
  if (!IsLatinLetter(press.key)) {
    if (const char letter = Find(kLetterScanCodes, press.nativeScanCode); letter != 0) {
      return letter;
    }
  }
  if ((press.modifiers & Qt::ShiftModifier) != 0) {
    return press.germanLayout ? Find(kGermanShiftedDigits, press.key)
                              : Find(kUsShiftedDigits, press.key);
  }
  return 0;
}

bool UsesXKeycodes() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
         platform == QLatin1String("offscreen");
}

} // namespace

DigitKeyPress DescribeKeyPress(const QKeyEvent& event) {
  DigitKeyPress press;
  press.key = event.key();
  press.modifiers = event.modifiers().toInt();
  press.nativeScanCode = UsesXKeycodes() ? event.nativeScanCode() : 0;
  const QInputMethod* inputMethod = QGuiApplication::inputMethod();
  const QLocale locale = inputMethod != nullptr ? inputMethod->locale() : QLocale();
  press.germanLayout = locale.language() == QLocale::German;
  return press;
}

std::optional<int> DigitHandlerEntry(const DigitKeyPress& press, bool hasVariables,
                                     bool hasTimeDate) {
  const unsigned int held = press.modifiers & (Qt::ShiftModifier | Qt::ControlModifier |
                                               Qt::AltModifier | Qt::MetaModifier);
  const char ch = KeyCharacter(press);
  if (ch == 0) {
    return std::nullopt;
  }
  const bool isDigit = ch >= '0' && ch <= '9';
  if (hasVariables && held == (Qt::ShiftModifier | Qt::ControlModifier)) {
    return isDigit ? ch - '0' : 10 + (ch - 'A');
  }
  if (hasTimeDate && held == Qt::ControlModifier && isDigit) {
    return 16 + (ch - '0');
  }
  return std::nullopt;
}

} // namespace dz
