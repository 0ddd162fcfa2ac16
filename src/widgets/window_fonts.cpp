/*
 * Builds fonts from a preferred family, a second choice and a style hint that guides Qt when
 * neither is installed; sizes are in pixels, so screen resolution does not scale them.
 */
#include "widgets/window_fonts.h"

#include <QStringList>

namespace dz {

QFont SansFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

QFont MonoFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

} // namespace dz
