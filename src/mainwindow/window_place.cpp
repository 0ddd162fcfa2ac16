// The window's size and the list's share of it, kept in the settings store from one run to
// the next. They are stored when the window closes: a resize arrives as a stream of
// events, and programs resize the window too, so only the close says what the user kept.

#include "mainwindow/window_place.h"

#include "platform/settings_store.h"

#include <QMainWindow>

#include <QMetaObject>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>
#include <optional>

namespace dz {
namespace {

std::optional<std::int32_t> StoredInteger(const TnRegistry& store, std::string_view name) {
  const std::optional<std::int32_t> value = store.ReadInteger(name);
  return value && *value > 0 ? value : std::nullopt;
}

} // namespace

void RestoreWindowPlace(QMainWindow& window, QSplitter& splitter, const QWidget& pages) {
  std::optional<std::int32_t> width;
  std::optional<std::int32_t> height;
  std::optional<std::int32_t> listWidth;
  try {
    const TnRegistry store(SettingsFilePath());
    width = StoredInteger(store, setting::kWindowWidth);
    height = StoredInteger(store, setting::kWindowHeight);
    listWidth = StoredInteger(store, setting::kListWidth);
  } catch (const SettingsError&) {
    return; // an unreadable store leaves the window as its contents size it
  }
  if (width && height) {
    // Never smaller than the controls need, never larger than the screen it opens on:
    // a store from a bigger monitor must not push the window off this one.
    const QSize least = window.minimumSizeHint();
    QSize most(*width, *height);
    if (const QScreen* shown = window.screen(); shown != nullptr) {
      most = shown->availableGeometry().size();
    }
    window.resize(std::clamp(*width, least.width(), std::max(least.width(), most.width())),
                  std::clamp(*height, least.height(), std::max(least.height(), most.height())));
  }
  if (listWidth) {
    // Once the layouts have placed the splitter in the window's new size.
    QMetaObject::invokeMethod(
        &splitter,
        [&splitter, &pages, wanted = *listWidth] {
          const QList<int> sizes = splitter.sizes();
          const int total = sizes.value(0) + sizes.value(1);
          const int list = std::min(wanted, total - pages.minimumSizeHint().width());
          if (list > 0) {
            splitter.setSizes({list, total - list});
          }
        },
        Qt::QueuedConnection);
  }
}

void StoreWindowPlace(const QMainWindow& window, const QSplitter& splitter) {
  if (window.isMaximized() || window.isFullScreen() || window.isMinimized()) {
    return; // such a size is the desktop's, not one the user chose
  }
  WriteSettingInteger(setting::kWindowWidth, window.width());
  WriteSettingInteger(setting::kWindowHeight, window.height());
  WriteSettingInteger(setting::kListWidth, splitter.sizes().value(0));
}

} // namespace dz
