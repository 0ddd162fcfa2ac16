#pragma once

// The colour a widget is really drawn on. A style paints some surfaces in shades of its
// own (a tab page's pane is a lighter mix of the button colour in Fusion and in GNOME's
// themes, a group box lays a faint shade over it), so the palette's roles can differ from
// what lies behind a caption; a colour chosen for readability must be measured against
// the pixels.

#include <QColor>
#include <QPoint>

class QWidget;

namespace dz {

// The colour the window shows at `at`, a point of `widget` where its own content leaves
// the background bare (beside a caption), drawn with everything the window draws there.
QColor DrawnColourAt(const QWidget& widget, QPoint at);

} // namespace dz
