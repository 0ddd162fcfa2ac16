#include "dialogs/get_dsp_type_thread.h"

#include "comm/vek7x.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/gui_thread_ui.h"
#include "dialogs/worker_end.h"
#include "texts/td_texts.h"

namespace dz {

namespace detect_display {

// The protocol as the detection dialog hears it: every line, errors included, goes to the
// log only; progress is dropped and the cancel question is always answered no.
class CVek7x final : public TVek7x {
public:
  CVek7x(TDlgDetectDisplayType& dialog, int portIndex, TTdTexts& texts, UiServices& ui,
         TickSource& ticks)
      : TVek7x(portIndex, texts, ui, texts.Catalog(), ticks), m_dialog(dialog) {}

  // Open, identify, close; no closing line when the port did not open. An error that
  // escapes the protocol (the port itself failing) is logged and the run ends.
  void Detect() {
    bool open = false;
    try {
      open = OpenLink();
      if (open) {
        IdentifyDisplay();
      }
    } catch (const std::exception& error) {
      DoInfo(error.what());
    }
    try {
      if (open) {
        CloseLink();
      }
    } catch (const std::exception& error) {
      DoInfo(error.what());
    }
  }

protected:
  void DoInfo(std::string_view text) override {
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    RunOnThreadOf(m_dialog, [&] { m_dialog.AddMessage(message); });
  }

  void DoError(std::string_view text, int /*code*/) override { DoInfo(text); }

private:
  TDlgDetectDisplayType& m_dialog;
};

} // namespace detect_display

TGetDspTypeThread::TGetDspTypeThread(TDlgDetectDisplayType& dialog, TTdTexts& texts, int portIndex,
                                     std::string_view device, UiServices& ui, TickSource& ticks)
    : m_protocol(std::make_unique<detect_display::CVek7x>(dialog, portIndex, texts, ui, ticks)) {
  m_protocol->SerialPort().SetDevicePath(std::string{device});
}

TGetDspTypeThread::~TGetDspTypeThread() {
  wait();
  MarkWorkerJoined(this);
}

void TGetDspTypeThread::run() {
  m_protocol->Detect();
  MarkWorkerEnd(this);
}

} // namespace dz
