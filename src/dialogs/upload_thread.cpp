#include "dialogs/upload_thread.h"

#include "platform/ui_services.h"
#include "texts/td_texts.h"

#include <QThread>

namespace dz {

namespace {

// The protocol as the read/write dialog hears it: lines and progress go to the dialog's
// log and gauge, errors also to a message box, and the stop button answers the cancel
// question.
class TransferVek7x final : public DialogVek7x {
public:
  using DialogVek7x::DialogVek7x;

protected:
  void DoProgress(int index, int count) override { Worker().ReportProgress(index, count); }

  // Asked on the worker thread only, which is the thread the stop button interrupts.
  bool DoCancelQuery() override { return QThread::currentThread()->isInterruptionRequested(); }

  void DoError(std::string_view text, int /*code*/) override {
    DoInfo(text);
    Ui().ShowInfo(text);
  }
};

} // namespace

TUploadThread::TUploadThread(TransferDirection direction, const TTdTexts& texts,
                             const DisplayPort& port, UiServices& ui, TickSource& ticks)
    : DialogWorker(texts,
                   [&](DialogWorker& worker, TTdTexts& own) {
                     return std::make_unique<TransferVek7x>(worker, port, own, ui, ticks);
                   }),
      m_direction(direction) {}

void TUploadThread::Work() {
  // RunOnLink closes the link on every path, also after a failed open, and turns an error
  // that escapes the protocol into an error report: the run always ends in order.
  TVek7x& protocol = Protocol();
  const bool upload = m_direction == TransferDirection::Upload;
  m_outcome = protocol.RunOnLink(
      [upload, &protocol] { return upload ? protocol.UploadTexts() : protocol.DownloadTexts(); });
  // A read counts only when complete; a write hands back the model the display may have
  // given the texts, whatever else happened.
  if (!upload || m_outcome == TransferOutcome::Done) {
    HandBack();
  }
}

} // namespace dz
