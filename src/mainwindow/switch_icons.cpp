#include "mainwindow/switch_icons.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

// The resources sit in a static library; registering them by hand keeps the linker from
// dropping them.
static void RegisterEditingResources() {
  Q_INIT_RESOURCE(editing);
}

namespace dz {
namespace {

QPixmap Render(const QString& resource) {
  static const bool registered = (RegisterEditingResources(), true);
  static_cast<void>(registered);
  QPixmap pixmap(kSwitchIconSize, kSwitchIconSize);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(resource);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

} // namespace

QPixmap AlarmIcon() {
  return Render(QStringLiteral(":/editing/alarm.svg"));
}

QPixmap PrintIcon() {
  return Render(QStringLiteral(":/editing/print.svg"));
}

} // namespace dz
