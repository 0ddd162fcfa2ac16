#pragma once

// Draws a cell that holds one display line as the display shows it: its characters in a
// fixed-pitch font, each digit in its kind's colour. The colours follow the row's state,
// so that digits stay readable on the selection's highlight as on the row's base. Cells
// without kinds are drawn as usual.

#include <QStyledItemDelegate>

namespace dz {

struct KindedRun;

class KindedLineDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  // The cell's data under this role: one kind per character of its display text.
  static constexpr int kKindsRole = Qt::UserRole + 1;

  explicit KindedLineDelegate(QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The cell data of a line made of `runs`: its characters, and its kinds for kKindsRole.
  static QString LineText(const std::vector<KindedRun>& runs);
  static QByteArray LineKinds(const std::vector<KindedRun>& runs);
};

} // namespace dz
