#pragma once

// The Reopen submenu's items ViewFile0 to ViewFile4, shown from the reopen list.

#include "mainwindow/reopen_list.h"

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace dz {

using ReopenMenuItems = std::array<QAction*, kRecentFileCount>;

// Adds the items ViewFile0 to ViewFile4 to `menu`, in index order and hidden until the
// first UpdateReopenMenu; each calls `open` with its index when chosen.
ReopenMenuItems CreateReopenItems(QMenu& menu, std::function<void(std::size_t)> open);

// Sets the captions, enabled states and visibility of `items` from `list`.
void UpdateReopenMenu(const ReopenMenuItems& items, const RecentFileList& list);

} // namespace dz
