#include "mainwindow/selector_box.h"

#include <QWheelEvent>

namespace dz {

// Ignored, the event travels on to the parent widgets.
void SelectorBox::wheelEvent(QWheelEvent* event) {
  event->ignore();
}

} // namespace dz
