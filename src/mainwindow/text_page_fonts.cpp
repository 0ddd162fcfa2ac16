#include "mainwindow/text_page_fonts.h"

#include "widgets/window_fonts.h"

namespace dz {

// Point sizes of the original at 96 dots per inch, in pixels: 8 points are 11, 10 are 13.
QFont ListHeaderFont() {
  return SansFont(11);
}

QFont ListNumberFont() {
  return SansFont(13);
}

QFont ListTextFont() {
  return MonoFont(11);
}

QFont EditBoxFont() {
  return MonoFont(17, true);
}

} // namespace dz
