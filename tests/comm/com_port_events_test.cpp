// The watch thread: which line events reach which handlers, on which thread, and that
// closing never waits on it.

#include "comm/com_port_fixture.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dz::test {
namespace {

using namespace std::chrono_literals;

// What the handlers saw, filled from the watch thread and read by the test.
class EventLog {
public:
  void Add(std::string event, std::uint32_t inQue = 0) {
    const std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
    m_inQue = inQue;
    m_threads.push_back(std::this_thread::get_id());
    m_changed.notify_all();
  }
  bool WaitForCount(std::size_t count, std::chrono::milliseconds patience = 2s) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, patience, [&] { return m_events.size() >= count; });
  }
  std::vector<std::string> Events() {
    const std::lock_guard lock(m_mutex);
    return m_events;
  }
  std::uint32_t InQue() {
    const std::lock_guard lock(m_mutex);
    return m_inQue;
  }
  std::vector<std::thread::id> Threads() {
    const std::lock_guard lock(m_mutex);
    return m_threads;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_events;
  std::vector<std::thread::id> m_threads;
  std::uint32_t m_inQue = 0;
};

// Stands in for the user interface's event loop: jobs wait here until the test runs them.
class JobQueue {
public:
  MainThreadPoster Poster() {
    return [this](std::function<void()> job) {
      const std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(job));
      m_changed.notify_all();
    };
  }
  bool RunOne(std::chrono::milliseconds patience = 2s) {
    std::function<void()> job;
    {
      std::unique_lock lock(m_mutex);
      if (!m_changed.wait_for(lock, patience, [&] { return !m_jobs.empty(); })) {
        return false;
      }
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    job();
    return true;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_jobs;
};

class ComPortEventsTest : public ComPortTest {
protected:
  // The handlers write into `log`, which goes before the port does.
  void TearDown() override { port.Close(); }

  void LogReceiving() {
    port.Handlers().OnRxChar = [this](TComPort&, std::uint32_t inQue) { log.Add("rxchar", inQue); };
    port.Handlers().OnRx80Full = [this](TComPort&) { log.Add("rx80full"); };
  }
  EventLog log;
};

TEST_F(ComPortEventsTest, ArrivingBytesRaiseRxCharOnceOnTheWatchThread) {
  port.SetSyncMethod(TSyncMethod::smNone);
  port.SetEvents({TEvent::evRxChar});
  LogReceiving();
  port.Open();
  peer.Send("abc");
  ASSERT_TRUE(log.WaitForCount(1));
  EXPECT_EQ(log.InQue(), 3U);
  EXPECT_NE(log.Threads().front(), std::this_thread::get_id());
  // The bytes stay unread: a watch that reacted to "bytes are there" rather than "bytes
  // came" would call the handler again and again.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(log.Events().size(), 1U);
  peer.Send("d");
  EXPECT_TRUE(log.WaitForCount(2));
}

TEST_F(ComPortEventsTest, HandlersRunInTheFixedOrderAndOnlyForWatchedEvents) {
  port.SetSyncMethod(TSyncMethod::smNone);
  port.SetReadBufSize(10); // 80 percent: 8 bytes
  port.SetEvents({TEvent::evRxChar, TEvent::evRx80Full});
  LogReceiving();
  port.Open();
  peer.Send("123456789");
  ASSERT_TRUE(log.WaitForCount(2));
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"rxchar", "rx80full"}));

  port.Close();
  port.SetEvents({TEvent::evRx80Full});
  port.Open();
  peer.Send("0123456789");
  ASSERT_TRUE(log.WaitForCount(3));
  EXPECT_EQ(log.Events().back(), "rx80full");
}

TEST_F(ComPortEventsTest, WithoutEventsNoThreadWatches) {
  port.SetSyncMethod(TSyncMethod::smNone);
  port.SetEvents({});
  LogReceiving();
  port.Open();
  EXPECT_FALSE(port.HasWatchThread());
  peer.Send("abc");
  EXPECT_FALSE(log.WaitForCount(1, 50ms));
}

TEST_F(ComPortEventsTest, SynchronizedHandlersRunOnTheMainThread) {
  JobQueue mainThread;
  port.SetMainThreadPoster(mainThread.Poster());
  port.SetEvents({TEvent::evRxChar});
  LogReceiving();
  port.Open();
  peer.Send("a");
  ASSERT_TRUE(mainThread.RunOne());
  ASSERT_EQ(log.Events().size(), 1U);
  EXPECT_EQ(log.Threads().front(), std::this_thread::get_id());
}

TEST_F(ComPortEventsTest, ClosingDoesNotWaitForAHandOffTheMainThreadHasNotRun) {
  JobQueue mainThread;
  port.SetMainThreadPoster(mainThread.Poster());
  port.SetSyncMethod(TSyncMethod::smWindow);
  port.SetEvents({TEvent::evRxChar});
  LogReceiving();
  port.Open();
  peer.Send("a");
  std::this_thread::sleep_for(20ms); // let the watch thread post its job
  port.Close();                      // must not wait for the job
  EXPECT_TRUE(mainThread.RunOne());  // the stale job runs later and leaves the port alone
  EXPECT_TRUE(log.Events().empty());
}

TEST_F(ComPortEventsTest, AnUnplugEndsTheWatchAndCloseStillReturns) {
  port.SetSyncMethod(TSyncMethod::smNone);
  LogReceiving();
  port.Open();
  peer.Hangup();
  std::this_thread::sleep_for(20ms);
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

} // namespace
} // namespace dz::test
