/*
 * Renders one pixel of the widget's whole window into a 1x1 image and reads its colour back,
 * mapping the point to window coordinates first.
 */
#include "mainwindow/drawn_background.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace dz {

QColor DrawnColourAt(const QWidget& widget, QPoint at) {
  QWidget* window = widget.window();
  const QPoint spot = widget.mapTo(window, at);
  QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels until it is filled.
  pixel.fill(Qt::transparent);
  window->render(&pixel, QPoint(), QRegion(spot.x(), spot.y(), 1, 1),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return pixel.pixelColor(0, 0);
}

} // namespace dz
