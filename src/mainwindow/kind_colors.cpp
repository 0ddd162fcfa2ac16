#include "mainwindow/kind_colors.h"

#include "texts/td_message.h"

namespace dz {

QColor KindColor(int kind, const QColor& normalColor) {
  switch (kind) {
  case ckNormal:
    return normalColor;
  case ckVariable:
    return kVariableDigitColor;
  case ckTimeDate:
    return kTimeDateDigitColor;
  default:
    return kDamagedKindColor;
  }
}

int KindOfColor(const QColor& color) {
  if (color.rgb() == kVariableDigitColor.rgb()) {
    return ckVariable;
  }
  if (color.rgb() == kTimeDateDigitColor.rgb()) {
    return ckTimeDate;
  }
  return ckNormal;
}

} // namespace dz
