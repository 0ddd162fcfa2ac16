#include "dialogs/upload_thread.h"

#include "comm/vek7x.h"
#include "dialogs/gui_thread_ui.h"
#include "dialogs/up_download_dlg.h"
#include "dialogs/worker_end.h"
#include "texts/td_texts.h"

namespace dz {

namespace up_download {

// The protocol as the read/write dialog hears it: lines and progress go to the dialog's
// log and gauge, errors also to a message box, and the stop button answers the cancel
// question.
class CVek7x final : public TVek7x {
public:
  CVek7x(TUpDownloadDlg& dialog, QThread& worker, int portIndex, TTdTexts& texts, UiServices& ui,
         TickSource& ticks)
      : TVek7x(portIndex, texts, ui, texts.Catalog(), ticks), m_dialog(dialog), m_worker(worker) {}

protected:
  void DoInfo(std::string_view text) override {
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    RunOnThreadOf(m_dialog, [&] { m_dialog.AddMessage(message); });
  }

  void DoProgress(int index, int count) override {
    RunOnThreadOf(m_dialog, [&] { m_dialog.ShowProgress(index, count); });
  }

  bool DoCancelQuery() override { return m_worker.isInterruptionRequested(); }

  void DoError(std::string_view text, int /*code*/) override {
    DoInfo(text);
    Ui().ShowInfo(text);
  }

private:
  TUpDownloadDlg& m_dialog;
  QThread& m_worker;
};

} // namespace up_download

TUploadThread::TUploadThread(TUpDownloadDlg& dialog, bool upload, TTdTexts& texts, int portIndex,
                             std::string_view device, UiServices& ui, TickSource& ticks)
    : m_protocol(std::make_unique<up_download::CVek7x>(dialog, *this, portIndex, texts, ui, ticks)),
      m_upload(upload) {
  m_protocol->SerialPort().SetDevicePath(std::string{device});
}

TUploadThread::~TUploadThread() {
  wait();
  MarkWorkerJoined(this);
}

void TUploadThread::run() {
  // RunOnLink closes the link on every path, also after a failed open, and turns an error
  // that escapes the protocol into an error report: the run always ends in order.
  m_outcome = m_protocol->RunOnLink(
      [this] { return m_upload ? m_protocol->UploadTexts() : m_protocol->DownloadTexts(); });
  MarkWorkerEnd(this);
}

} // namespace dz
