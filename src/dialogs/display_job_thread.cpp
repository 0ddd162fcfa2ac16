#include "dialogs/display_job_thread.h"

#include "language/national_strings.h"
#include "texts/display_backup.h"

#include "comm/noting_ui.h"
#include "comm/protocol_trace.h"
#include "comm/trace_file.h"
#include "dialogs/worker_end.h"
#include "platform/tick_source.h"
#include "texts/td_texts.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace dz {

namespace job_thread {

// The runner's clock. Once cut, every deadline has passed and no wait lasts, so an
// exchange with a silent display ends at its next look. That holds for a deadline set
// after the cut too, so each look moves the clock further on.
class StoppableTicks final : public TickSource {
public:
  explicit StoppableTicks(TickSource& ticks) : m_ticks(ticks) {}

  void Cut() { m_cut = true; }

  std::uint32_t Now() override {
    if (!m_cut) {
      return m_ticks.Now();
    }
    // An hour per look: far past any reply deadline, far short of the counter's wrap.
    constexpr std::uint32_t kPastEveryDeadline = 3'600'000;
    return m_ticks.Now() + m_jump.fetch_add(kPastEveryDeadline) + kPastEveryDeadline;
  }
  void Sleep(std::uint32_t ms) override {
    if (!m_cut) {
      m_ticks.Sleep(ms);
    }
  }

private:
  TickSource& m_ticks;
  std::atomic<bool> m_cut{false};
  std::atomic<std::uint32_t> m_jump{0};
};

} // namespace job_thread

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The job's events, on the runner's thread, handed to the window thread as signals.
class JobThreadEvents final : public JobEvents {
public:
  JobThreadEvents(DisplayJobThread& runner, NotingUi& ui) : m_runner(runner), m_ui(ui) {}

  void Info(std::string_view line) override {
    m_runner.HandOff([&] { emit m_runner.Info(FromUtf8(line)); });
  }
  void Error(std::string_view text, int code) override {
    if (code != kClockSetReport) {
      m_ui.NoteError(text);
    }
    m_runner.HandOff([&] { emit m_runner.Error(FromUtf8(text), code); });
  }
  void Progress(int index, int count) override {
    m_runner.HandOff([&] { emit m_runner.Progress(index, count); });
  }
  bool StopRequested() override { return m_runner.m_stop; }
  void ModelFound(std::uint8_t productIndex) override {
    m_model = productIndex;
    m_runner.HandOff([&] { emit m_runner.ModelFound(productIndex); });
  }

  [[nodiscard]] std::optional<std::uint8_t> Model() const { return m_model; }

private:
  DisplayJobThread& m_runner;
  NotingUi& m_ui;
  std::optional<std::uint8_t> m_model;
};

// The job's trace: to the window as it comes, and to the file the preferences name.
class JobTraceSink final : public TraceSink {
public:
  JobTraceSink(DisplayJobThread& runner, const JobOrder& order)
      : m_runner(runner), m_file(order.sharedTrace) {
    if (!m_file && !order.traceFile.empty()) {
      m_file = std::make_shared<TraceFile>(order.traceFile);
    }
  }
  void Write(std::string_view line) override {
    if (m_file) {
      m_file->Write(line);
    }
    emit m_runner.TraceLine(FromUtf8(line));
  }
  [[nodiscard]] std::string Problem() const { return m_file ? m_file->Problem() : std::string{}; }

private:
  DisplayJobThread& m_runner;
  std::shared_ptr<TraceFile> m_file;
};

DisplayJobThread::DisplayJobThread(QObject& window, UiServices& ui, TickSource& ticks)
    : m_jobUi(ui, m_windowSide), m_systemTicks(ticks) {
  m_windowSide.moveToThread(window.thread());
}

DisplayJobThread::~DisplayJobThread() {
  Shut();
}

void DisplayJobThread::Run(JobOrder order) {
  if (!m_worker) {
    m_shut = false;
    m_jobUi.Attach();
    m_ticks = std::make_unique<job_thread::StoppableTicks>(m_systemTicks);
    m_worker = std::make_unique<HandOffTarget>();
    m_worker->moveToThread(&m_thread);
    m_thread.start();
  }
  m_stop = false;
  ++m_pending;
  m_worker->Post([this, order = std::move(order)] { Work(order); });
}

void DisplayJobThread::CutWaits() {
  if (m_ticks) {
    m_ticks->Cut();
  }
}

void DisplayJobThread::Work(const JobOrder& order) {
  if (m_shut) {
    return; // queued behind a job the window gave up on
  }
  NotingUi ui{m_jobUi};
  JobThreadEvents events{*this, ui};
  const NationalStringList& catalog = *order.catalog;
  TTdTexts texts{ui, catalog};
  texts.SetContent(order.texts);
  TTdTexts display{ui, catalog};
  if (order.compared) {
    display.SetContent(*order.compared);
  }
  const bool verify = order.kind == JobKind::Verify || order.kind == JobKind::WriteDifferences;
  JobEnd end;
  end.kind = order.kind;
  end.started = std::chrono::system_clock::now();
  const auto began = std::chrono::steady_clock::now();
  JobTraceSink traceSink{*this, order};
  ProtocolTrace trace{traceSink, *m_ticks, order.traceNamesPort ? order.port.name : std::string{}};
  JobPlace place{order.port, ui, catalog, *m_ticks, events, order.lines};
  place.trace = &trace;
  if (!order.backupFolder.empty()) {
    place.beforeWriting = [&](const TextsContent& held) {
      const BackupOutcome kept = SaveDisplayBackup(held, order.backupFolder, order.port.name,
                                                   std::chrono::system_clock::now(), ui, catalog);
      if (kept.file.empty()) {
        events.Error(catalog.LookupFormat("sBackupNotKept", {kept.failure}), kErrorNotConfirmed);
        return false;
      }
      events.Info(catalog.LookupFormat("sBackupKept", {kept.file.string()}));
      return true;
    };
  }
  const auto sayTraceProblem = [&](bool& said) {
    if (const std::string problem = traceSink.Problem(); !problem.empty() && !said) {
      said = true;
      HandOff([&] { emit Info(FromUtf8(problem)); });
    }
  };
  bool traceProblemSaid = false;
  sayTraceProblem(traceProblemSaid);
  end.result = RunDisplayJob(place, order.kind, texts, verify ? &display : nullptr, order.time);
  sayTraceProblem(traceProblemSaid);
  end.took = std::chrono::steady_clock::now() - began;
  end.reportedModel = events.Model();
  end.firstError = ui.FirstFailure();
  end.texts = texts.Content();
  if (verify) {
    end.display = display.Content();
  }
  // Taken on the window thread while the job waits: nothing it hands over is copied here
  // while the window reads it.
  HandOff([&] {
    --m_pending;
    emit Ended(end);
  });
}

void DisplayJobThread::HandOff(const std::function<void()>& work) {
  if (m_shut) {
    return;
  }
  m_windowSide.RunAndWait([this, &work] {
    if (!m_shut) {
      work();
    }
  });
}

void DisplayJobThread::Shut() {
  if (!m_worker) {
    return;
  }
  m_shut = true;
  m_stop = true;
  m_jobUi.Detach();
  m_worker->Post([this] {
    MarkWorkerEnd(&m_thread);
    QThread::currentThread()->quit();
  });
  // A hand-off the job posted before it saw the shut still has to run here.
  while (!m_thread.wait(10)) {
    m_windowSide.RunPosted();
  }
  MarkWorkerJoined(&m_thread);
  m_worker.reset();
  m_ticks.reset();
  m_pending = 0;
}

} // namespace dz
