#pragma once

// The colours of the character kinds: the one home of the green of variable digits and
// the blue of time/date digits. The display's documentation gives the hues; on screen each
// takes the shade of its hue that stays readable on the background it is drawn on, so a
// dark palette, the box's lit-display black and a light palette all keep the digits legible.
// The printout and the clipboard keep the documented colours themselves: paper is white, and
// the clipboard's colour is what carries a digit's kind into another program and back.

#include <QColor>
#include <QPalette>

#include <initializer_list>

namespace dz {

inline const QColor kVariableDigitColor{0, 128, 0};
inline const QColor kTimeDateDigitColor{0, 0, 255};
inline const QColor kDamagedKindColor{255, 0, 0};

// The contrast that text must reach against its background (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// The documented colour of `kind`: `normalColor` for ckNormal, green, blue, and red for a
// kind that a damaged attribute byte gave.
QColor KindColor(int kind, const QColor& normalColor);

// The colour of `kind` on screen over `background`: the documented hue in a shade that
// reaches kReadableContrast there; `normalColor` (the palette's own text colour) for ckNormal.
QColor ScreenKindColor(int kind, const QColor& normalColor, const QColor& background);

// The colour of `kind` in a row of a list or table drawn with `palette`: on the row's base,
// or, when `selected`, on the selection's highlight, with the highlighted text colour for
// normal characters. A view that highlights its selected rows asks with the row's state,
// so that its digits stay readable on the highlight too.
QColor RowKindColor(int kind, const QPalette& palette, bool selected);

// The kind a colour stands for: exactly green or blue make digits, any other colour
// makes a normal character.
int KindOfColor(const QColor& color);

// The WCAG 2 contrast ratio of two opaque colours, from 1 (same luminance) to 21.
double ContrastRatio(const QColor& first, const QColor& second);

// `colour` when it reaches `contrast` against every one of `backgrounds`; otherwise the
// shade of its hue, lighter or darker, nearest to it that does (the best one reachable
// when none does).
QColor ReadableShade(const QColor& colour, std::initializer_list<QColor> backgrounds,
                     double contrast = kReadableContrast);

} // namespace dz
