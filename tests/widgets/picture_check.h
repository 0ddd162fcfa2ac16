#pragma once

// Whether a label shows a picture with something drawn in it: the program's icon is a
// resource of a static library, which the linker drops when nothing refers to it.

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace dz::test {

inline bool ShowsAPicture(const QLabel& label) {
  const QImage image = label.pixmap().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) {
        return true;
      }
    }
  }
  return false;
}

} // namespace dz::test
