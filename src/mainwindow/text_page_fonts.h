#pragma once

// The fonts of the text list and the editing box. The original faces ("MS Sans Serif",
// "Courier", "Courier New") come from the installed metric twins.

#include <QFont>

namespace dz {

QFont ListHeaderFont(); // "MS Sans Serif" 8 points
QFont ListNumberFont(); // "MS Sans Serif" 10 points
QFont ListTextFont();   // "Courier" 8 points
QFont EditBoxFont();    // "Courier New" bold, 17 pixels

} // namespace dz
