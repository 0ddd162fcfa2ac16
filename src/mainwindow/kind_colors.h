#pragma once

// The colour of a character kind. In the editing box and on the clipboard the colour is
// the only carrier of a character's kind until the text is stored.

#include <QColor>

#include <cstdint>

namespace dz {

inline const QColor kVariableDigitColor{0, 128, 0};
inline const QColor kTimeDateDigitColor{0, 0, 255};
inline const QColor kDamagedKindColor{255, 0, 0};

// The colour of `kind`: `normalColor` for ckNormal, green, blue, and red for a kind that
// a damaged attribute byte gave.
QColor KindColor(int kind, const QColor& normalColor);

// The kind a colour stands for: exactly green or blue make digits, any other colour
// makes a normal character.
int KindOfColor(const QColor& color);

} // namespace dz
