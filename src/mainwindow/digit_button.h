#pragma once

// One digit button: its caption in the hue of its digit kind, in the shade that stays
// readable on the palette in use. The shade is chosen as the button paints, so a palette
// change while the program runs recolours it without anyone telling the button.

#include <QColor>
#include <QToolButton>

namespace dz {

class DigitButton : public QToolButton {
  Q_OBJECT

public:
  // `hue` is the documented colour of the button's digit kind.
  DigitButton(const QColor& hue, QWidget* parent);

  // The caption's colour on the button's current palette.
  QColor CaptionColor() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor m_hue;
};

} // namespace dz
