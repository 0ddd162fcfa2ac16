/*
 * Paints the rows of the text list by hand, without the style's own item drawing. For each cell,
 * paint clears the background, hands over to one painter chosen by column, and draws the focus
 * frame last so that it lies on top. What is drawn is read from the model's collection at paint
 * time, with the index's row as the text's number. Only the two icons are kept between calls.
 */
#include "mainwindow/text_list_delegate.h"

#include "mainwindow/kind_colors.h"
#include "mainwindow/kinded_text.h"
#include "mainwindow/switch_icons.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page_fonts.h"
#include "texts/td_abstract_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStyle>

namespace dz {
namespace {

constexpr int kTextLeft = 3;
constexpr int kTextTop = 3;
constexpr int kNumberLeft = 9;
constexpr int kIconLeft = 9;

// The cast is unchecked: the index must be valid and come straight from a TextListModel, so a
// proxy model between list and delegate would break it.
const TTdAbstractTexts& TextsOf(const QModelIndex& index) {
  return static_cast<const TextListModel*>(index.model())->Texts();
}

// The band of one line is as high as the list's own font plus 6 pixels.
int BandHeight(const QStyleOptionViewItem& option) {
  return QFontMetrics(option.font).height() + 6;
}

} // namespace

TextListDelegate::TextListDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_alarmIcon(AlarmIcon()), m_printIcon(PrintIcon()) {}

void TextListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  painter->save();
  // Texts are drawn at full length, not shortened, so without the clip a long one would run into
  // the next cell.
  painter->setClipRect(option.rect);
  painter->fillRect(option.rect, option.palette.color(QPalette::Base));
  switch (index.column()) {
  case TextListModel::kNumberColumn:
    PaintNumber(*painter, option.rect, index, option.palette);
    break;
  case TextListModel::kTextColumn:
    PaintLines(*painter, option, index);
    break;
  default:
    PaintMarks(*painter, option, index);
    break;
  }
  if ((option.state & QStyle::State_HasFocus) != 0) {
    // A dotted frame whatever the style: some styles frame only keyboard focus.
    painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // The outline reaches one pixel past the rectangle's width and height: in a cell 100 pixels
    // wide it covers pixels 1 to 98, leaving one free on either side.
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
  }
  painter->restore();
}

void TextListDelegate::PaintNumber(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                   const QPalette& palette) const {
  const QFont font = ListNumberFont();
  painter.setFont(font);
  painter.setPen(palette.color(QPalette::Text));
  // drawText takes the baseline, not the top edge, hence the added ascent.
  const QPoint baseline(rect.left() + kNumberLeft,
                        rect.top() + kTextTop + QFontMetrics(font).ascent());
  painter.drawText(baseline, QString::number(index.row()));
}

void TextListDelegate::PaintLines(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const QFont font = ListTextFont();
  const QFontMetrics metrics(font);
  painter.setFont(font);
  const QColor normal = option.palette.color(QPalette::Text);
  const QColor background = option.palette.color(QPalette::Base);
  const KindedText text = KindedTextOf(TextsOf(index).Items(index.row()));
  const int band = BandHeight(option);
  for (std::size_t line = 0; line < text.size(); ++line) {
    int x = option.rect.left() + kTextLeft;
    const int baseline =
        option.rect.top() + static_cast<int>(line) * band + kTextTop + metrics.ascent();
    for (const KindedRun& run : text[line]) {
      painter.setPen(ScreenKindColor(run.kind, normal, background));
      painter.drawText(QPoint(x, baseline), run.text);
      // The next run starts where this one ended, so differently coloured runs read as one line.
      x += metrics.horizontalAdvance(run.text);
    }
  }
}

void TextListDelegate::PaintMarks(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const TTdAbstractTexts& texts = TextsOf(index);
  const QPoint corner = option.rect.topLeft();
  if (texts.GetAlarm(index.row())) {
    painter.drawPixmap(corner + QPoint(kIconLeft, kTextTop), m_alarmIcon);
  }
  if (texts.GetPrint(index.row())) {
    // Equals BandHeight plus kTextTop: with a font 14 high, 23 = 20 + 3. This puts the icon beside
    // the second line, so both must change together.
    painter.drawPixmap(corner + QPoint(kIconLeft, QFontMetrics(option.font).height() + 9),
                       m_printIcon);
  }
}

} // namespace dz
