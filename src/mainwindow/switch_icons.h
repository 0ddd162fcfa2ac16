#pragma once

// The pictures of the alarm and print switches in the text list.

#include <QPixmap>

namespace dz {

inline constexpr int kSwitchIconSize = 16;

QPixmap AlarmIcon();
QPixmap PrintIcon();

} // namespace dz
