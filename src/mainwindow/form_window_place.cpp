// The window's size and the list's share of it, kept in the settings store from one run to
// the next. They are stored when the window closes: a resize arrives as a stream of
// events, and programs resize the window too, so only the close says what the user kept.

#include "mainwindow/dizazuz_form.h"
#include "platform/settings_store.h"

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

void TDizAzuzForm::RestoreWindowPlace() {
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
    const QSize least = minimumSizeHint();
    QSize most(*width, *height);
    if (const QScreen* shown = screen(); shown != nullptr) {
      most = shown->availableGeometry().size();
    }
    resize(std::clamp(*width, least.width(), std::max(least.width(), most.width())),
           std::clamp(*height, least.height(), std::max(least.height(), most.height())));
  }
  if (listWidth) {
    // Once the layouts have placed the splitter in the window's new size.
    QMetaObject::invokeMethod(
        this,
        [this, wanted = *listWidth] {
          const QList<int> sizes = m_splitter->sizes();
          const int total = sizes.value(0) + sizes.value(1);
          const int list = std::min(wanted, total - m_pageControl->minimumSizeHint().width());
          if (list > 0) {
            m_splitter->setSizes({list, total - list});
          }
        },
        Qt::QueuedConnection);
  }
}

void TDizAzuzForm::StoreWindowPlace() const {
  if (!m_shownOnce || isMaximized() || isFullScreen() || isMinimized()) {
    return; // such a size is the desktop's, not one the user chose
  }
  WriteSettingInteger(setting::kWindowWidth, width());
  WriteSettingInteger(setting::kWindowHeight, height());
  WriteSettingInteger(setting::kListWidth, m_splitter->sizes().value(0));
}

} // namespace dz
