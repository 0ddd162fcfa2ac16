#include "dialogs/clock_link.h"

#include "comm/vek7x.h"
#include "dialogs/worker_end.h"
#include "language/national_strings.h"
#include "platform/tick_source.h"
#include "texts/td_texts.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <exception>

namespace dz {

namespace clock_dialog {

// The protocol as the clock window hears it: no log, so lines and progress are dropped;
// every error, and the success report of setting the clock, is a message box.
class ClockVek7x final : public TVek7x {
public:
  using TVek7x::TVek7x;

protected:
  void DoInfo(std::string_view /*text*/) override {}
  void DoProgress(int /*index*/, int /*count*/) override {}
  bool DoCancelQuery() override { return false; }
  void DoError(std::string_view text, int /*code*/) override { Ui().ShowInfo(text); }
};

// The window's clock, until the window closes: from then on every deadline has passed and
// no wait lasts, so an exchange with a silent display ends at its next look at the clock.
// That holds for a deadline set after the close too (a job queued before it), so each look
// moves the clock further on.
class StoppableTicks final : public TickSource {
public:
  explicit StoppableTicks(TickSource& ticks) : m_ticks(ticks) {}

  void Stop() { m_stopped = true; }

  std::uint32_t Now() override {
    if (!m_stopped) {
      return m_ticks.Now();
    }
    // An hour per look: far past any reply deadline, far short of the counter's wrap.
    constexpr std::uint32_t kPastEveryDeadline = 3'600'000;
    return m_ticks.Now() + m_jump.fetch_add(kPastEveryDeadline) + kPastEveryDeadline;
  }
  void Sleep(std::uint32_t ms) override {
    if (!m_stopped) {
      m_ticks.Sleep(ms);
    }
  }

private:
  TickSource& m_ticks;
  std::atomic<bool> m_stopped{false};
  std::atomic<std::uint32_t> m_jump{0};
};

} // namespace clock_dialog

ClockLink::ClockLink(QObject& window, UiServices& ui, TickSource& ticks)
    : m_window(window), m_workerUi(ui, window), m_systemTicks(ticks) {}

ClockLink::~ClockLink() {
  Close();
}

void ClockLink::Post(std::function<void()> job) {
  QMetaObject::invokeMethod(m_worker.get(), std::move(job), Qt::QueuedConnection);
}

void ClockLink::Answer(int session, std::function<void()> answer) {
  QMetaObject::invokeMethod(
      &m_window,
      [this, session, answer = std::move(answer)] {
        if (session == m_session) {
          answer();
        }
      },
      Qt::QueuedConnection);
}

void ClockLink::Open(TTdTexts& texts, const DisplayPort& port) {
  Close();
  ++m_session;
  m_workerUi.Attach();
  m_ticks = std::make_unique<clock_dialog::StoppableTicks>(m_systemTicks);
  m_protocol = std::make_unique<clock_dialog::ClockVek7x>(port, texts, m_workerUi, texts.Catalog(),
                                                          *m_ticks);
  m_worker = std::make_unique<QObject>();
  m_worker->moveToThread(&m_thread);
  m_thread.start();
  Post([this] {
    try {
      m_linkOpen = m_protocol->OpenLink();
    } catch (const std::exception& error) {
      m_linkOpen = false;
      m_workerUi.ShowInfo(error.what());
    }
  });
}

void ClockLink::ReadClock(std::function<void(bool, const ClockTime&)> done) {
  if (!m_worker) {
    return;
  }
  Post([this, session = m_session, done = std::move(done)] {
    ClockTime reading;
    bool failed = true;
    // A link that never opened, or a port that fails under the exchange, is no connection.
    try {
      if (m_linkOpen) {
        m_protocol->ReadClock(reading, failed);
      }
    } catch (const std::exception&) {
      failed = true;
    }
    Answer(session, [done, failed, reading] { done(failed, reading); });
  });
}

void ClockLink::SetClock(const ClockTime& time, std::function<void(bool)> done) {
  if (!m_worker) {
    return;
  }
  Post([this, time, session = m_session, done = std::move(done)] {
    bool failed = true;
    try {
      if (m_linkOpen) {
        m_protocol->SetClock(time, failed);
      } else {
        m_workerUi.ShowInfo(m_protocol->Texts().Catalog().Lookup("sTimeDownloadError"));
      }
    } catch (const std::exception& error) {
      m_workerUi.ShowInfo(error.what());
    }
    Answer(session, [done, failed] { done(failed); });
  });
}

void ClockLink::Close() {
  if (!m_worker) {
    return;
  }
  ++m_session;
  m_workerUi.Detach();
  m_ticks->Stop();
  Post([this] {
    try {
      if (m_linkOpen) {
        m_protocol->CloseLink();
      }
    } catch (const std::exception&) {
      // The port is gone; releasing the protocol frees what is left of it.
    }
    m_linkOpen = false;
    MarkWorkerEnd(&m_thread);
    QThread::currentThread()->quit();
  });
  // A hand-off the worker posted before it saw the detach still has to run here.
  while (!m_thread.wait(10)) {
    QCoreApplication::sendPostedEvents(&m_window, QEvent::MetaCall);
  }
  MarkWorkerJoined(&m_thread);
  m_worker.reset();
  m_protocol.reset();
  m_ticks.reset();
}

} // namespace dz
