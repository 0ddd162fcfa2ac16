#pragma once

// The modal window in which the whole collection is read from a display or written to it.
// The transfer runs in a worker thread; the window shows its information and error lines
// in a log, its progress in a gauge and a progress line, and offers one button that stops
// a running transfer and, once the worker has ended, closes the window.
//
// States: running (button "sButtonCancel"), stopping ("sButtonStopping") and done
// ("sButtonOk"). While running or stopping, the button, Escape and the window's close box
// only ask the transfer to stop.

#include "comm/display_port.h"
#include "comm/td_protocol.h"
#include "dialogs/worker_dialog.h"

#include <string_view>

class QProgressBar;
class QPushButton;

namespace dz {

class NationalStringList;
class TTdTexts;

class TUpDownloadDlg : public WorkerDialog {
  Q_OBJECT

public:
  // `ui` shows the error boxes, `catalog` words the window and must outlive it; `ticks`
  // times the display's replies.
  TUpDownloadDlg(UiServices& ui, const NationalStringList& catalog, QWidget* parent = nullptr,
                 TickSource& ticks = SystemTicks());
  ~TUpDownloadDlg() override;

  // Each returns when the user has closed the window. The worker reads into a collection
  // of its own: only a complete read replaces `texts`, which then hold what was read, the
  // attached model and the modified mark, and the result is true. A read that failed or
  // was stopped leaves them as they were. A write may leave the attached display's model
  // in the collection. Messages name `port` as the user chose it.
  bool ReadFromDisplay(TTdTexts& texts, const DisplayPort& port);
  void WriteToDisplay(TTdTexts& texts, const DisplayPort& port);
  // A read into a collection the caller keeps apart from the window's, to compare it with
  // them; true when the display was read completely.
  bool ReadForComparison(TTdTexts& into, const DisplayPort& port);

  bool Running() const { return m_running; }

  void ShowProgress(int index, int count) override;

protected:
  void reject() override;

private:
  void RunTransfer(TransferDirection direction, TTdTexts& texts, std::string_view captionKey,
                   const DisplayPort& port);
  void CancelClick();
  void WorkerDone() override; // the transfer is done

  const NationalStringList& m_catalog;
  QProgressBar* m_gauge;
  QPushButton* m_cancel;
  bool m_running = false;
  TransferOutcome m_lastOutcome = TransferOutcome::Failed;
};

} // namespace dz
