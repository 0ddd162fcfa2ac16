#pragma once

// On paper a digit's colour is not enough: a black-and-white printer turns green and blue
// into greys that look like text. Each digit therefore gets a mark of its own kind, drawn in
// its colour: a variable digit is underlined, a time/date digit boxed. The legend under the
// printout's header says which is which.

#include <QRectF>

class QPainter;
class QFont;

namespace dz {

class NationalStringList;

// Draws the mark of a character of `kind` in `cell` (the character's advance and the
// text line's height); a normal character gets none.
void PaintDigitMark(QPainter& painter, const QRectF& cell, int kind);

// Draws the legend on one line from `topLeft`: a marked sample digit of each kind followed
// by its name, the sample in `textFont`, the names in the painter's font. Gives the height.
double PaintDigitLegend(QPainter& painter, QPointF topLeft, const QFont& textFont,
                        const NationalStringList& catalog);

} // namespace dz
