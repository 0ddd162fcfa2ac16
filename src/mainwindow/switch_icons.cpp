#include "mainwindow/switch_icons.h"

#include <QGuiApplication>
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
  // Drawn for the screen's pixel density, so the icon stays sharp on a scaled screen.
  const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(QSize(kSwitchIconSize, kSwitchIconSize) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(resource);
  QPainter painter(&pixmap);
  renderer.render(&painter, QRectF(0, 0, kSwitchIconSize, kSwitchIconSize));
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
