/*
 * Creates one action per list entry and later refreshes those same actions from the list, so the
 * items themselves are never rebuilt.
 */
#include "mainwindow/reopen_menu.h"

#include <QAction>
#include <QMenu>

namespace dz {

ReopenMenuItems CreateReopenItems(QMenu& menu, std::function<void(std::size_t)> open) {
  ReopenMenuItems items{};
  for (std::size_t index = 0; index < items.size(); ++index) {
    // The menu is the parent and deletes the action; the returned array owns nothing.
    auto* item = new QAction(&menu);
    item->setObjectName(QStringLiteral("ViewFile%1").arg(index));
    item->setVisible(false);
    menu.addAction(item);
    // Each connection keeps its own copy of the callback, since the parameter is gone when an item
    // is chosen.
    QObject::connect(item, &QAction::triggered, &menu, [open, index] {
      if (open) {
        open(index);
      }
    });
    items[index] = item;
  }
  return items;
}

void UpdateReopenMenu(const ReopenMenuItems& items, const RecentFileList& list) {
  const auto shown = ReopenItems(list);
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i]->setText(QString::fromStdString(shown[i].caption));
    items[i]->setEnabled(shown[i].enabled);
    items[i]->setVisible(shown[i].visible);
  }
}

} // namespace dz
