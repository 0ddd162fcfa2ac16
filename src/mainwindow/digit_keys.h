#pragma once

// The editing box's digit shortcuts: Shift+Ctrl+0..9/A..F for variable digits and
// Ctrl+0..9 for time/date digits. Most keyboard layouts deliver a digit key pressed with
// Shift as its shifted symbol ("!" for Shift+1 on a US or a German layout), so the digit
// is recognised by the physical key where the platform tells it, and by the symbol the
// layout puts on that key where it does not.

#include <optional>

class QKeyEvent;

namespace dz {

// What the handlers table of the digit buttons needs to know about a key press.
struct DigitKeyPress {
  int key = 0;                // Qt::Key
  unsigned int modifiers = 0; // Qt::KeyboardModifiers, keypad flag included
  unsigned int nativeScanCode = 0;
  bool germanLayout = false; // which table translates a shifted symbol back
};

// What the machine's keyboard reports: the event's fields and the input locale.
DigitKeyPress DescribeKeyPress(const QKeyEvent& event);

// The entry of the digit handlers table a key press runs: 0 to 9 the variable digits
// 0 to 9, 10 to 15 the variable digits A to F, 16 to 25 the time/date digits 0 to 9.
// Nothing when the press is no digit shortcut or the model lacks the digit's feature.
std::optional<int> DigitHandlerEntry(const DigitKeyPress& press, bool hasVariables,
                                     bool hasTimeDate);

} // namespace dz
