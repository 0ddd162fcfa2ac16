#include "mainwindow/reopen_menu.h"

#include <QAction>
#include <QMenu>

namespace dz {
namespace {

QAction* ItemOf(QMenu& menu, std::size_t index, const std::function<void(std::size_t)>& open) {
  const QString name = QStringLiteral("ViewFile%1").arg(index);
  if (auto* existing = menu.findChild<QAction*>(name, Qt::FindDirectChildrenOnly)) {
    return existing;
  }
  auto* item = new QAction(&menu);
  item->setObjectName(name);
  menu.addAction(item);
  QObject::connect(item, &QAction::triggered, &menu, [open, index] {
    if (open) {
      open(index);
    }
  });
  return item;
}

} // namespace

void UpdateReopenMenu(QMenu& menu, const RecentFileList& list,
                      const std::function<void(std::size_t)>& open) {
  const auto items = ReopenItems(list);
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    QAction* item = ItemOf(menu, i, open);
    item->setText(QString::fromStdString(items[i].caption));
    item->setEnabled(items[i].enabled);
    item->setVisible(items[i].visible);
  }
}

} // namespace dz
