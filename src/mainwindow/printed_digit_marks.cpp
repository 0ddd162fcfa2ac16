/*
 * Draws the marks that tell digit kinds apart on paper, and a legend that explains them. The
 * legend draws its samples through PaintDigitMark, the function that marks a single character
 * cell, so the two cannot differ. Sizes follow from the cell height and from font metrics of the
 * painter's own device, which makes them fit its resolution.
 */
#include "mainwindow/printed_digit_marks.h"

#include "mainwindow/kind_colors.h"
#include "texts/setup_words.h"
#include "texts/td_message.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace dz {
namespace {

constexpr double kMarkWidthPerLine = 0.06; // of the line's height
constexpr double kLegendGapCharacters = 3;

} // namespace

void PaintDigitMark(QPainter& painter, const QRectF& cell, int kind) {
  if (kind != ckVariable && kind != ckTimeDate) {
    return;
  }
  const QPen before = painter.pen();
  QPen pen(KindColor(kind, Qt::black));
  // A cell 20 high gets a pen 1.2 wide; one 10 high would get 0.6 and is raised to 1.
  pen.setWidthF(std::max(1.0, cell.height() * kMarkWidthPerLine));
  painter.setPen(pen);
  // A stroke lies half on each side of its line, so moving in by half the pen width keeps the mark
  // inside the cell.
  const double inset = pen.widthF() / 2;
  const QRectF inner = cell.adjusted(inset, inset, -inset, -inset);
  if (kind == ckVariable) {
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
  } else {
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
  }
  painter.setPen(before);
}

double PaintDigitLegend(QPainter& painter, QPointF topLeft, const QFont& textFont,
                        const NationalStringList& catalog) {
  const QFont nameFont = painter.font();
  const QFontMetricsF names(nameFont, painter.device());
  const QFontMetricsF text(textFont, painter.device());
  // The taller font sets the height, so the line has room for both sample and name.
  const double height = std::max(names.lineSpacing(), text.lineSpacing());
  const double gap = names.horizontalAdvance(QString(kLegendGapCharacters, QLatin1Char(' ')));
  const QString sample = QStringLiteral("0");
  const QPen before = painter.pen();
  double x = topLeft.x();
  for (const auto& [kind, key] :
       {std::pair{ckVariable, "sVariableDigits"}, std::pair{ckTimeDate, "sTimeDateDigits"}}) {
    const QRectF cell(x, topLeft.y(), text.horizontalAdvance(sample), height);
    painter.setFont(textFont);
    painter.setPen(KindColor(kind, Qt::black));
    painter.drawText(QPointF(x, topLeft.y() + text.ascent()), sample);
    PaintDigitMark(painter, cell, kind);
    // The cell's width and one space separate the sample from its name; the wider gap follows
    // after the name.
    x += cell.width() + names.horizontalAdvance(QLatin1Char(' '));
    painter.setFont(nameFont);
    // PaintDigitMark puts back the pen it found, which is the kind's colour here, so the caller's
    // pen has to be set again for the name.
    painter.setPen(before);
    const QString name = QString::fromStdString(CaptionLabel(key, catalog));
    painter.drawText(QPointF(x, topLeft.y() + names.ascent()), name);
    x += names.horizontalAdvance(name) + gap;
  }
  return height;
}

} // namespace dz
