#pragma once

// The one way the display windows run a display job (comm/display_job.h) off the window
// thread: detection, read, write, compare, the clock and every port of the several-displays
// window. Jobs run on the runner's own thread, one after another in the order they were
// asked for, each on collections of its own made from the texts it was given, never on
// the window's.
//
// The job's lines, errors, progress and the model it found reach the window as signals,
// emitted on the window thread; the job waits until each was taken, so a log keeps its
// order and a stop asked for while a progress is shown comes before the next text.
// Questions and message boxes go through the window's UiServices on the window thread.
// At its end a job hands back what it found, by value, through Ended. The window thread
// never waits for the job except in Shut, which runs the pending hand-offs while it waits,
// so the two cannot block each other.

#include "comm/display_job.h"
#include "comm/display_port.h"
#include "dialogs/gui_thread_ui.h"
#include "dialogs/hand_off.h"
#include "texts/td_abstract_texts.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dz {

class NationalStringList;
class TickSource;
class TraceFile;

// What to run, and on what. `catalog` words the job and must outlive it; `lines` opens the
// port's line, on the runner's thread.
struct JobOrder {
  JobKind kind = JobKind::Detect;
  DisplayPort port;
  TextsContent texts;
  const NationalStringList* catalog = nullptr;
  ClockTime time{}; // SetClock
  LineFactory lines = OpenSystemLine;
  // Where the protocol trace is kept as well as shown (TraceLine); empty for nowhere.
  std::string traceFile{};
  // A trace file several jobs keep together, in place of traceFile: the clock window's
  // exchanges, one after another, or the several-displays window's ports, at once.
  std::shared_ptr<TraceFile> sharedTrace{};
  // Every trace line starts with the port's name, for a file shared by several ports.
  bool traceNamesPort = false;
  // WriteDifferences: the display as the comparison read it.
  std::optional<TextsContent> compared{};
  // WriteDifferences: where what the display held is kept first; empty for nowhere.
  std::string backupFolder{};
};

// What a job found.
struct JobEnd {
  JobKind kind = JobKind::Detect;
  JobResult result;
  // The job's collection after the run: what was read, or the model a display gave it.
  TextsContent texts;
  // Verify and WriteDifferences: what the display holds (after the write), in its own model.
  TextsContent display;
  // For the transfer record: when the job began and how long it ran, the model the
  // display named (none when it named none), and the first failure the job reported, or
  // else the first message it showed.
  std::chrono::system_clock::time_point started;
  std::chrono::duration<double> took{};
  std::optional<std::uint8_t> reportedModel;
  std::string firstError;
};

namespace job_thread {
class StoppableTicks;
} // namespace job_thread

class DisplayJobThread : public QObject {
  Q_OBJECT

public:
  // Hand-offs go to the thread of `window`; `ui` answers the job's questions there;
  // `ticks` times the display's replies. All must outlive the runner.
  DisplayJobThread(QObject& window, UiServices& ui, TickSource& ticks);
  ~DisplayJobThread() override;
  DisplayJobThread(const DisplayJobThread&) = delete;
  DisplayJobThread& operator=(const DisplayJobThread&) = delete;

  // Queues `order` behind the jobs still to run; a stop asked for earlier is forgotten.
  void Run(JobOrder order);
  // The running job ends as stopped at its next look (between two texts).
  void RequestStop() { m_stop = true; }
  // From now on every deadline has passed: a job waiting for a silent display gives up at
  // its next look at the clock, and no later wait lasts. Until Shut.
  void CutWaits();
  // Asks the running job to stop, drops the jobs queued behind it, shows and reports
  // nothing more (no Ended either) and returns once the thread has ended. Run starts the
  // thread again.
  void Shut();

  // Jobs asked for whose end has not come yet.
  [[nodiscard]] int Pending() const { return m_pending; }

signals:
  void Info(const QString& line);
  // A failure, or the clock's report that it was set (kClockSetReport).
  void Error(const QString& text, int code);
  void Progress(int index, int count);
  void ModelFound(int productIndex);
  void Ended(const dz::JobEnd& end);
  // A line of the job's protocol trace, sent as it comes without waiting for the window:
  // a trace never holds the line up.
  void TraceLine(const QString& line);

private:
  friend class JobThreadEvents;

  void Work(const JobOrder& order);
  // Runs `work` on the window thread and waits for it; dropped once shut.
  void HandOff(const std::function<void()>& work);

  HandOffTarget m_windowSide; // on the window thread, where hand-offs run
  GuiThreadUi m_jobUi;
  TickSource& m_systemTicks;
  std::unique_ptr<job_thread::StoppableTicks> m_ticks;
  QThread m_thread;
  std::unique_ptr<HandOffTarget> m_worker; // lives on m_thread
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_shut{false};
  int m_pending = 0; // on the window thread
};

} // namespace dz
