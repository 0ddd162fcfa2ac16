#include "mainwindow/digit_button.h"

#include "mainwindow/drawn_background.h"
#include "mainwindow/kind_colors.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>

namespace dz {

DigitButton::DigitButton(const QColor& hue, QWidget* parent) : QToolButton(parent), m_hue(hue) {}

QColor DigitButton::CaptionColor() const {
  // An auto-raised button shows what lies behind it until the pointer raises it: the
  // palette's window colour, or the shade the style draws the page in.
  const QPalette& colours = palette();
  const QColor window = colours.color(QPalette::Window);
  const QColor button = colours.color(QPalette::Button);
  return ReadableShade(m_hue, {window, button, m_drawnBackground.value_or(window)});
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

void DigitButton::changeEvent(QEvent* event) {
  QToolButton::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    MeasureBackgroundSoon();
  }
}

void DigitButton::showEvent(QShowEvent* event) {
  QToolButton::showEvent(event);
  MeasureBackgroundSoon();
}

void DigitButton::MeasureBackgroundSoon() {
  if (m_measuring) {
    return;
  }
  m_measuring = true;
  // Not while painting: the parents are drawn anew to read them.
  QTimer::singleShot(0, this, [this] {
    m_measuring = false;
    if (!isVisible()) {
      return;
    }
    // The left edge, beside the centred caption.
    const QColor drawn = DrawnColourAt(*this, QPoint(1, height() / 2));
    if (drawn.alpha() == 255 && drawn != m_drawnBackground) {
      m_drawnBackground = drawn;
      update();
    }
  });
}

} // namespace dz
