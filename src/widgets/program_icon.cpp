#include "widgets/program_icon.h"

#include <QPainter>
#include <QSvgRenderer>

// The resource lives in a static library: without a reference from code the linker would
// drop it. Q_INIT_RESOURCE must be used outside any namespace.
static void InitProgramIconResource() {
  Q_INIT_RESOURCE(program_icon);
}

namespace dz {
namespace {

const QString kIconPath = QStringLiteral(":/dizazuz/dizazuz.svg");

void EnsureResource() {
  static const bool initialised = [] {
    InitProgramIconResource();
    return true;
  }();
  (void)initialised;
}

} // namespace

QIcon ProgramIcon() {
  EnsureResource();
  return QIcon{kIconPath};
}

QPixmap ProgramPicture(QSize size) {
  EnsureResource();
  QPixmap picture{size};
  picture.fill(Qt::transparent);
  QSvgRenderer renderer{kIconPath};
  if (!renderer.isValid()) {
    return picture;
  }
  QSize drawn = renderer.defaultSize();
  drawn.scale(size, Qt::KeepAspectRatio);
  QPainter painter{&picture};
  const QRect target{
      QPoint{(size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2}, drawn};
  renderer.render(&painter, target);
  return picture;
}

} // namespace dz
