#pragma once

// The Reopen submenu's items ViewFile0 to ViewFile4, shown from the reopen list.

#include "mainwindow/reopen_list.h"

#include <functional>

class QMenu;

namespace dz {

// Sets the items of `menu` from `list`. Items the menu lacks are created (named
// ViewFile0 to ViewFile4, in index order) and call `open` with their index when chosen;
// items that already exist keep their connections.
void UpdateReopenMenu(QMenu& menu, const RecentFileList& list,
                      const std::function<void(std::size_t)>& open);

} // namespace dz
