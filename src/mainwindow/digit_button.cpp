#include "mainwindow/digit_button.h"

#include "mainwindow/kind_colors.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace dz {

DigitButton::DigitButton(const QColor& hue, QWidget* parent) : QToolButton(parent), m_hue(hue) {}

namespace {

// Styles paint the page behind the buttons, and a raised button, in shades of their own a
// little lighter than the palette's roles (Fusion draws a page of a #353535 window at
// #414141), and the thin strokes of a small caption cover few whole pixels, so they show
// paler than their colour. The caption aims above the readable contrast, on those shades
// too, so that what is drawn still reaches it.
constexpr int kStyleShadePercent = 125;
constexpr double kCaptionContrast = 5.5;

} // namespace

QColor DigitButton::CaptionColor() const {
  // An auto-raised button shows the page behind it until the pointer raises it.
  const QPalette& colours = palette();
  const QColor window = colours.color(QPalette::Window);
  const QColor button = colours.color(QPalette::Button);
  return ReadableShade(
      m_hue,
      {window, button, window.lighter(kStyleShadePercent), button.lighter(kStyleShadePercent)},
      kCaptionContrast);
}

void DigitButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  const QColor caption = CaptionColor();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    option.palette.setColor(group, QPalette::ButtonText, caption);
  }
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace dz
