#include "dialogs/upload_thread.h"

#include "dialogs/up_download_dlg.h"

#include <QThread>

namespace dz {

namespace {

// The protocol as the read/write dialog hears it: lines and progress go to the dialog's
// log and gauge, errors also to a message box, and the stop button answers the cancel
// question.
class TransferVek7x final : public DialogVek7x {
public:
  TransferVek7x(TUpDownloadDlg& dialog, int portIndex, TTdTexts& texts, UiServices& ui,
                TickSource& ticks)
      : DialogVek7x(dialog, portIndex, texts, ui, ticks), m_dialog(dialog) {}

protected:
  void DoProgress(int index, int count) override {
    RunOnThreadOf(m_dialog, [&] { m_dialog.ShowProgress(index, count); });
  }

  // Asked on the worker thread only, which is the thread the stop button interrupts.
  bool DoCancelQuery() override { return QThread::currentThread()->isInterruptionRequested(); }

  void DoError(std::string_view text, int /*code*/) override {
    DoInfo(text);
    Ui().ShowInfo(text);
  }

private:
  TUpDownloadDlg& m_dialog;
};

} // namespace

TUploadThread::TUploadThread(TUpDownloadDlg& dialog, TransferDirection direction, TTdTexts& texts,
                             int portIndex, std::string_view device, UiServices& ui,
                             TickSource& ticks)
    : DialogWorker(std::make_unique<TransferVek7x>(dialog, portIndex, texts, ui, ticks), device),
      m_direction(direction) {}

void TUploadThread::Work() {
  // RunOnLink closes the link on every path, also after a failed open, and turns an error
  // that escapes the protocol into an error report: the run always ends in order.
  TVek7x& protocol = Protocol();
  m_outcome = protocol.RunOnLink([this, &protocol] {
    return m_direction == TransferDirection::Upload ? protocol.UploadTexts()
                                                    : protocol.DownloadTexts();
  });
}

} // namespace dz
