#pragma once

// The window's size and the list's share of it, kept in the settings store from one run to
// the next.

class QMainWindow;
class QSplitter;
class QWidget;

namespace dz {

// Sizes `window` as the user left it, within the controls' needs and the screen, and gives
// the list on the left of `splitter` its width once the layouts have placed it; `pages`,
// on its right, keeps at least the room it needs.
void RestoreWindowPlace(QMainWindow& window, QSplitter& splitter, const QWidget& pages);

// Stores the size of a window that was shown, unless the desktop chose it (maximized,
// full screen or minimized).
void StoreWindowPlace(const QMainWindow& window, const QSplitter& splitter);

} // namespace dz
