#pragma once

// The worker of the detection dialog: opens the link, identifies the display, closes the
// link. Its protocol object hands every line to the dialog on the window thread.

#include <QThread>

#include <memory>

namespace dz {

class TickSource;
class TTdTexts;
class TDlgDetectDisplayType;
class UiServices;

namespace detect_display {
class CVek7x;
}

class TGetDspTypeThread : public QThread {
  Q_OBJECT

public:
  TGetDspTypeThread(TDlgDetectDisplayType& dialog, TTdTexts& texts, int portIndex,
                    std::string_view device, UiServices& ui, TickSource& ticks);
  ~TGetDspTypeThread() override;

protected:
  void run() override;

private:
  std::unique_ptr<detect_display::CVek7x> m_protocol;
};

} // namespace dz
