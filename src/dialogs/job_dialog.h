#pragma once

// The life-cycle shared by the modal windows in which one display job runs with a log:
// the window starts the job and stays open until the user closes it; the job's lines,
// errors and progress reach the window as they come (display_job_thread.h); what the job
// found is kept for the window's caller; the window learns of the job's end on its own
// thread, and a window that goes away while its job runs stops it and waits for it without
// showing anything more. Each window keeps its own buttons and states.

#include "dialogs/display_job_thread.h"
#include "platform/tick_source.h"

#include <QDialog>

#include <optional>
#include <string>

namespace dz {

class LogMemo;

class JobDialog : public QDialog {
  Q_OBJECT

public:
  ~JobDialog() override;

  void AddMessage(const QString& text);
  // Where every later job of the window keeps its protocol trace; empty for nowhere.
  void SetTraceFile(std::string file) { m_traceFile = std::move(file); }
  // The job's progress; the default drops it.
  virtual void ShowProgress(int index, int count);
  // A failure the job reports; the default logs it.
  virtual void ShowError(const QString& text);

protected:
  // `ui` shows the job's message boxes; `ticks` times the display's replies; every job's
  // port opens its line through `lines`.
  JobDialog(UiServices& ui, QWidget* parent, Qt::WindowFlags flags, TickSource& ticks,
            LineFactory lines);

  // Starts `order` on the window's lines and shows the window modally; once the user has
  // closed it, returns what the job found, once it has ended. Nothing when the window was
  // taken down before the job handed anything back.
  std::optional<JobEnd> RunJob(JobOrder order);
  // On the window thread, once the job has ended; LastEnd then holds what it found.
  virtual void JobDone() = 0;
  [[nodiscard]] const std::optional<JobEnd>& LastEnd() const { return m_end; }
  // Ends a job that still runs. A window whose hand-offs reach members of its own calls
  // this in its destructor, while those members are there.
  void ReleaseJob();

  [[nodiscard]] bool JobRunning() const { return m_jobs.Pending() > 0; }
  void RequestStop() { m_jobs.RequestStop(); }
  UiServices& Ui() { return m_ui; }
  DisplayJobThread& Jobs() { return m_jobs; }
  LogMemo& Memo() { return *m_memo; }
  // The log is named for assistive tools after the window's caption, which says what runs.
  void changeEvent(QEvent* event) override;

private:
  UiServices& m_ui;
  LineFactory m_lines;
  DisplayJobThread m_jobs;
  LogMemo* m_memo;
  std::optional<JobEnd> m_end;
  std::string m_traceFile;
  bool m_closing = false; // the window is being destroyed: the end is no longer reported
};

} // namespace dz
