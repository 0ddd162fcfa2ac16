/*
 * Finds the colour of a digit kind and, for the screen, shifts its HSL lightness until it stands
 * out from its background. RowKindColor picks the palette's text and background pair,
 * ScreenKindColor looks up the kind through KindColor, and ReadableShade searches for the shade,
 * measuring each candidate with ContrastRatio. KindOfColor goes the other way but recognises only
 * the unshifted colours, so a shade made for the screen can read back as normal.
 */
#include "mainwindow/kind_colors.h"

#include "texts/td_message.h"

#include <algorithm>
#include <cmath>

namespace dz {
namespace {

constexpr int kLightnessSteps = 255;

// Undoes the sRGB transfer curve, since the luminance weights apply to linear light: 128 of 255,
// about 0.502, becomes about 0.216.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double WorstContrast(const QColor& colour, std::initializer_list<QColor> backgrounds) {
  // 21 is the ratio of black to white, the largest possible, so an empty list of backgrounds gives
  // 21.
  double worst = 21.0;
  for (const QColor& background : backgrounds) {
    worst = std::min(worst, ContrastRatio(colour, background));
  }
  return worst;
}

QColor WithLightness(const QColor& colour, int step) {
  const QColor hsl = colour.toHsl();
  return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                          static_cast<float>(step) / kLightnessSteps)
      .toRgb();
}

} // namespace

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

QColor ScreenKindColor(int kind, const QColor& normalColor, const QColor& background) {
  if (kind == ckNormal) {
    return normalColor;
  }
  return ReadableShade(KindColor(kind, normalColor), {background});
}

QColor RowKindColor(int kind, const QPalette& palette, bool selected) {
  if (selected) {
    return ScreenKindColor(kind, palette.color(QPalette::HighlightedText),
                           palette.color(QPalette::Highlight));
  }
  return ScreenKindColor(kind, palette.color(QPalette::Text), palette.color(QPalette::Base));
}

int KindOfColor(const QColor& color) {
  // rgb() leaves out the alpha channel, so a translucent green still counts as green.
  if (color.rgb() == kVariableDigitColor.rgb()) {
    return ckVariable;
  }
  if (color.rgb() == kTimeDateDigitColor.rgb()) {
    return ckTimeDate;
  }
  return ckNormal;
}

double ContrastRatio(const QColor& first, const QColor& second) {
  const double one = RelativeLuminance(first);
  const double other = RelativeLuminance(second);
  return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// Green (0, 128, 0) on white has a ratio of about 5.1 and comes back unchanged. On black it has
// only about 4.1; its lightness is step 64, and the search stops at step 68, (0, 136, 0), with
// about 4.5.
QColor ReadableShade(const QColor& colour, std::initializer_list<QColor> backgrounds,
                     double contrast) {
  if (WorstContrast(colour, backgrounds) >= contrast) {
    return colour;
  }
  // Walk away from the colour's own lightness in both directions at once, so the shade
  // found is the nearest one, whichever way the backgrounds need it to go.
  const int own = static_cast<int>(std::lround(colour.toHsl().lightnessF() * kLightnessSteps));
  QColor best = colour;
  double bestContrast = WorstContrast(colour, backgrounds);
  for (int distance = 1; distance <= kLightnessSteps; ++distance) {
    for (const int step : {own - distance, own + distance}) {
      // One direction can run out of range while the other still has steps left, so the step is
      // skipped and the loop goes on.
      if (step < 0 || step > kLightnessSteps) {
        continue;
      }
      const QColor shade = WithLightness(colour, step);
      const double reached = WorstContrast(shade, backgrounds);
      if (reached >= contrast) {
        return shade;
      }
      // Strictly greater, so that of two equally good shades the one nearer to the original stays.
      if (reached > bestContrast) {
        best = shade;
        bestContrast = reached;
      }
    }
  }
  return best;
}

} // namespace dz
