/*
 * Paints a cell in two layers: the style draws an empty item with its background and focus, then
 * the characters go on top, each with the pen of its kind. The kinds come as a byte array under
 * kKindsRole, parallel to the display text; LineText and LineKinds build that pair from the same
 * runs. A cell without that data goes to the base class in both paint and sizeHint, so the two
 * stay in agreement.
 */
#include "mainwindow/kinded_line_delegate.h"

#include "mainwindow/kind_colors.h"
#include "mainwindow/kinded_text.h"
#include "texts/td_message.h"
#include "widgets/window_fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <vector>

namespace dz {
namespace {

constexpr int kLinePixels = 13;
constexpr int kMargin = 4;

// Both paint and sizeHint take their font from here; with different fonts the measured width would
// not fit the drawn text.
QFont LineFont() {
  return MonoFont(kLinePixels);
}

// The palette group the view draws the row with: a highlight of an inactive window is
// another colour in many palettes.
QPalette RowPalette(const QStyleOptionViewItem& option) {
  // RowKindColor asks the palette for colours without naming a group, so the current group set on
  // this copy decides which ones it gets.
  QPalette colours = option.palette;
  if ((option.state & QStyle::State_Enabled) == 0) {
    colours.setCurrentColorGroup(QPalette::Disabled);
  } else {
    colours.setCurrentColorGroup((option.state & QStyle::State_Active) != 0 ? QPalette::Active
                                                                            : QPalette::Inactive);
  }
  return colours;
}

} // namespace

KindedLineDelegate::KindedLineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void KindedLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QVariant kinds = index.data(kKindsRole);
  if (!kinds.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The style draws the cell's background, its highlight and focus; the characters are
  // drawn here, one kind at a time.
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // The text is taken after initStyleOption has filled it in and before it is cleared; left in the
  // cell, it would be drawn a second time by the style.
  const QString text = cell.text;
  cell.text.clear();
  const QWidget* view = option.widget;
  QStyle* style = view != nullptr ? view->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);

  const QByteArray kindBytes = kinds.toByteArray();
  const QPalette colours = RowPalette(option);
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const QFont font = LineFont();
  const QFontMetrics metrics(font);
  // The clip, font and pen set below would otherwise carry over to whatever is painted next with
  // this painter.
  painter->save();
  painter->setClipRect(option.rect);
  painter->setFont(font);
  int x = option.rect.left() + kMargin;
  // Centres the line in the row: with a row 20 high, a font height of 16 and an ascent of 12, the
  // baseline lies 2 + 12 = 14 below the top.
  const int baseline =
      option.rect.top() + (option.rect.height() - metrics.height()) / 2 + metrics.ascent();
  for (qsizetype at = 0; at < text.size(); ++at) {
    // The cast keeps a byte above 127 from turning negative where char is signed. Characters
    // beyond the end of the kinds are drawn as normal ones.
    const int kind =
        at < kindBytes.size() ? static_cast<unsigned char>(kindBytes[at]) : int{ckNormal};
    painter->setPen(RowKindColor(kind, colours, selected));
    const QString character = text.mid(at, 1);
    painter->drawText(QPoint(x, baseline), character);
    x += metrics.horizontalAdvance(character);
  }
  painter->restore();
}

QSize KindedLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  if (!index.data(kKindsRole).isValid()) {
    return QStyledItemDelegate::sizeHint(option, index);
  }
  const QFontMetrics metrics(LineFont());
  // A character's width more than the line keeps its end clear of the next column.
  return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
              metrics.averageCharWidth() + 2 * kMargin,
          metrics.height() + kMargin};
}

QString KindedLineDelegate::LineText(const std::vector<KindedRun>& runs) {
  return PlainLine(runs);
}

// Writes one byte for each UTF-16 unit of a run, the same unit paint counts in, so index n in the
// kinds belongs to index n in LineText. A normal "AB" followed by a variable "12" gives two
// ckNormal and two ckVariable bytes.
QByteArray KindedLineDelegate::LineKinds(const std::vector<KindedRun>& runs) {
  QByteArray kinds;
  for (const KindedRun& run : runs) {
    kinds.append(run.text.size(), static_cast<char>(run.kind));
  }
  return kinds;
}

} // namespace dz
