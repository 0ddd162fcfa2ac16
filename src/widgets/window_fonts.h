#pragma once

// The classic fonts of the windows, mapped onto the fonts a Linux desktop has:
// "MS Sans Serif" becomes Liberation Sans (DejaVu Sans where it is missing), "Courier New"
// Liberation Mono (DejaVu Sans Mono). Sizes stay as the windows were designed.

#include <QFont>

namespace dz {

QFont SansFont(int pixelSize);
QFont MonoFont(int pixelSize, bool bold = false);

} // namespace dz
