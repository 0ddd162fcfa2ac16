#pragma once

// The program's own picture: the window icon, the About box's picture and the splash.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace dz {

QIcon ProgramIcon();

// The icon drawn into a transparent picture of `size`, centred, keeping its proportions.
QPixmap ProgramPicture(QSize size);

} // namespace dz
