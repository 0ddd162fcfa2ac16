#pragma once

// Draws the cells of the text list: the number, the two lines run by run in the colours
// of their kinds, and the alarm and print pictures. Selected cells get no highlight;
// the current cell of a focused list gets a focus frame.

#include <QPixmap>
#include <QStyledItemDelegate>

namespace dz {

class TextListDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  explicit TextListDelegate(QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

private:
  void PaintNumber(QPainter& painter, const QRect& rect, const QModelIndex& index,
                   const QPalette& palette) const;
  void PaintLines(QPainter& painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const;
  void PaintMarks(QPainter& painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const;

  QPixmap m_alarmIcon;
  QPixmap m_printIcon;
};

} // namespace dz
