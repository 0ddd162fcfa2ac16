#include "mainwindow/text_page_fonts.h"

#include <QStringList>

namespace dz {
namespace {

QFont SansFont(int points) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points);
  return font;
}

QFont MonoFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

} // namespace

QFont ListHeaderFont() { return SansFont(8); }

QFont ListNumberFont() { return SansFont(10); }

QFont ListTextFont() {
  QFont font = MonoFont();
  font.setPointSize(8);
  return font;
}

QFont EditBoxFont() {
  QFont font = MonoFont();
  font.setBold(true);
  font.setPixelSize(17);
  return font;
}

} // namespace dz
