#include "mainwindow/digit_button.h"

#include "mainwindow/kind_colors.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace dz {

DigitButton::DigitButton(const QColor& hue, QWidget* parent) : QToolButton(parent), m_hue(hue) {}

QColor DigitButton::CaptionColor() const {
  // An auto-raised button shows the window behind it until the pointer raises it.
  const QPalette& colours = palette();
  return ReadableShade(m_hue, {colours.color(QPalette::Window), colours.color(QPalette::Button)});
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
