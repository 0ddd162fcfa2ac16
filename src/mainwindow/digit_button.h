#pragma once

// One digit button: its caption in the hue of its digit kind, in the shade that stays
// readable on the palette in use and on what the style really draws behind the button.
// The shade is chosen as the button paints, so a palette change while the program runs
// recolours it without anyone telling the button.

#include <QColor>
#include <QToolButton>

#include <optional>

namespace dz {

class DigitButton : public QToolButton {
  Q_OBJECT

public:
  // `hue` is the documented colour of the button's digit kind.
  DigitButton(const QColor& hue, QWidget* parent);

  // The caption's colour on the button's current palette and drawn background.
  QColor CaptionColor() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  // Reads what the parents draw behind the button, once the change that calls for it has
  // reached them too.
  void MeasureBackgroundSoon();

  QColor m_hue;
  std::optional<QColor> m_drawnBackground;
  bool m_measuring = false;
};

} // namespace dz
