#pragma once

// A drop-down list that only a click or the keyboard changes. A wheel turned over it, as
// when the user scrolls the window past it, goes on to whatever scrolls around it: over
// the product or port selector or a setup list it would otherwise store a port, write a
// setup value or ask the product question once per notch.

#include <QComboBox>

namespace dz {

class SelectorBox : public QComboBox {
  Q_OBJECT

public:
  using QComboBox::QComboBox;

protected:
  void wheelEvent(QWheelEvent* event) override;
};

} // namespace dz
