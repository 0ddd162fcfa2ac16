#pragma once

// The small borderless window that stands on the screen while the program creates its
// windows, so a slow start does not look like nothing happened.

#include <QWidget>

namespace dz {

class TSplashForm : public QWidget {
  Q_OBJECT

public:
  TSplashForm();

  // Shows the window centred on the screen and paints it before returning: the event loop
  // does not run yet while the other windows are being created. Any other window that
  // appears meanwhile (a message about a missing file, say) hides it, so that nothing
  // the user must read lies under it.
  void ShowAndPaint();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace dz
