#pragma once

// The life-cycle shared by the modal windows in which a worker thread talks to a display:
// the window starts the worker and stays open until the user closes it; the worker's
// information lines and progress reach the window by signals, and its requests for message
// boxes the window thread, through hand-offs the worker waits for; the collection the
// worker hands back at its end is kept for the window to take; the window learns of the worker's
// end on its own thread, and a window that goes away while its worker runs stops it and waits for
// it without showing anything more. Each window keeps its own buttons and states.

#include "dialogs/gui_thread_ui.h"
#include "platform/tick_source.h"
#include "texts/td_abstract_texts.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace dz {

class DialogWorker;
class LogMemo;

class WorkerDialog : public QDialog {
  Q_OBJECT

public:
  ~WorkerDialog() override;

  // The worker's hand-off of a line, run on the window thread.
  void AddMessage(const QString& text);
  // The worker's hand-off of its progress, run on the window thread; the default drops it.
  virtual void ShowProgress(int index, int count);

protected:
  // `ui` shows the worker's message boxes; `ticks` times the display's replies.
  WorkerDialog(UiServices& ui, QWidget* parent, Qt::WindowFlags flags, TickSource& ticks);

  // Starts `worker` and shows the window modally; once the user has closed it, returns
  // the worker, ended, for what it found.
  std::unique_ptr<DialogWorker> RunWorker(std::unique_ptr<DialogWorker> worker);
  // The collection the last worker handed back, if it did; once.
  std::optional<TextsContent> TakeResult();
  // On the window thread, once the worker has ended.
  virtual void WorkerDone() = 0;
  // Ends a worker that still runs and drops it. A window whose hand-offs reach members of
  // its own calls this in its destructor, while those members are there.
  void ReleaseWorker();

  [[nodiscard]] bool HasWorker() const { return m_worker != nullptr; }
  [[nodiscard]] QThread* Worker() const;
  GuiThreadUi& WorkerUi() { return m_workerUi; }
  TickSource& Ticks() { return m_ticks; }
  LogMemo& Memo() { return *m_memo; }
  // The log is named for assistive tools after the window's caption, which says what runs.
  void changeEvent(QEvent* event) override;

private:
  std::unique_ptr<DialogWorker> TakeEndedWorker();

  GuiThreadUi m_workerUi;
  TickSource& m_ticks;
  LogMemo* m_memo;
  std::unique_ptr<DialogWorker> m_worker;
  std::optional<TextsContent> m_result;
  bool m_closing = false; // the window is being destroyed: the end is no longer reported
};

} // namespace dz
