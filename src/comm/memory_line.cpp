/*
 * Carries bytes between a port and whoever plays its device through two strings in one shared
 * State. The port's end reads what Send put into toPort. What it writes goes to fromPort, where
 * Receive collects it, or straight to the function given to AnswerWith. One mutex guards both
 * strings and the gone flag, and a condition variable for each direction wakes the side that
 * waits.
 */
#include "comm/memory_line.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dz {

// Shared by the line and the ends opened on it, so that either may go first.
struct MemoryLine::State {
  mutable std::mutex mutex;
  std::condition_variable arrived;       // the port wrote
  std::condition_variable arrivedAtPort; // the device wrote, or the line has gone
  std::string toPort;
  std::string fromPort;
  bool gone = false;
  // Held while the device is called, so that it can be replaced safely; never taken
  // while `mutex` is held, since the device sends through it.
  std::mutex deviceMutex;
  std::function<void(std::string_view)> device; // guarded by deviceMutex
};

namespace {

class MemoryLineEnd : public ByteLine {
public:
  explicit MemoryLineEnd(std::shared_ptr<MemoryLine::State> state) : m_state(std::move(state)) {}

  void ApplySettings(const TComPort& /*port*/) override {}

  ssize_t ReadSome(char* dest, std::size_t size) override {
    const std::scoped_lock lock{m_state->mutex};
    if (m_state->toPort.empty()) {
      // Bytes sent before the hangup can still be read; 0, the end of the line, is reported only
      // once they are used up.
      if (m_state->gone) {
        return 0;
      }
      // Tells an empty line, where the caller may wait and try again, from one that has ended.
      errno = EAGAIN;
      return -1;
    }
    const std::size_t count = std::min(size, m_state->toPort.size());
    std::copy_n(m_state->toPort.data(), count, dest);
    m_state->toPort.erase(0, count);
    return static_cast<ssize_t>(count);
  }

  ssize_t WriteSome(const char* data, std::size_t size) override {
    // Held for the whole write, so AnswerWith waits for a running device call to finish. The
    // device must therefore not call AnswerWith itself.
    const std::scoped_lock deviceLock{m_state->deviceMutex};
    {
      // This lock ends with the inner block, before the device is called; otherwise its Send would
      // wait for a mutex its own thread holds.
      const std::scoped_lock lock{m_state->mutex};
      if (m_state->gone) {
        errno = EIO;
        return -1;
      }
      if (!m_state->device) {
        m_state->fromPort.append(data, size);
        m_state->arrived.notify_all();
        return static_cast<ssize_t>(size);
      }
    }
    m_state->device(std::string_view(data, size));
    return static_cast<ssize_t>(size);
  }

  int InputWaiting() override {
    const std::scoped_lock lock{m_state->mutex};
    return static_cast<int>(std::min<std::size_t>(m_state->toPort.size(), INT32_MAX));
  }
  int OutputQueued() override { return 0; }

  void DiscardInput() override {
    const std::scoped_lock lock{m_state->mutex};
    m_state->toPort.clear();
  }

  bool Gone() override {
    const std::scoped_lock lock{m_state->mutex};
    return m_state->gone;
  }
  void WaitReadable(std::optional<std::uint32_t> ms) override {
    std::unique_lock lock{m_state->mutex};
    // Counting `gone` as ready lets a hangup end even a wait without a time limit.
    const auto ready = [&] { return !m_state->toPort.empty() || m_state->gone; };
    if (ms) {
      m_state->arrivedAtPort.wait_for(lock, std::chrono::milliseconds(*ms), ready);
    } else {
      m_state->arrivedAtPort.wait(lock, ready);
    }
  }
  // The line takes every byte at once.
  void WaitWritable(std::optional<std::uint32_t> /*ms*/) override {}
  [[nodiscard]] std::string Detail(int /*code*/) const override { return {}; }

private:
  std::shared_ptr<MemoryLine::State> m_state;
};

} // namespace

MemoryLine::MemoryLine() : m_state(std::make_shared<State>()) {}

MemoryLine::~MemoryLine() {
  Hangup();
}

LineFactory MemoryLine::Factory() const {
  // Holds the state, not `this`: an end opened after the line is destroyed finds `gone` set, and
  // its writes fail with EIO.
  return [state = m_state](const std::string& /*device*/, const std::string& /*name*/,
                           TickSource& /*ticks*/) -> std::unique_ptr<ByteLine> {
    return std::make_unique<MemoryLineEnd>(state);
  };
}

void MemoryLine::Send(std::string_view bytes) {
  const std::scoped_lock lock{m_state->mutex};
  m_state->toPort.append(bytes);
  m_state->arrivedAtPort.notify_all();
}

void MemoryLine::AnswerWith(std::function<void(std::string_view fromPort)> device) {
  const std::scoped_lock deviceLock{m_state->deviceMutex};
  m_state->device = std::move(device);
}

std::string MemoryLine::Receive(std::size_t count, std::chrono::milliseconds patience) {
  std::unique_lock lock{m_state->mutex};
  // When patience runs out, whatever has arrived is returned: asked for 5 bytes with 3 there, it
  // gives 3. Bytes beyond `count` stay for the next call.
  m_state->arrived.wait_for(lock, patience, [&] { return m_state->fromPort.size() >= count; });
  const std::size_t taken = std::min(count, m_state->fromPort.size());
  std::string bytes = m_state->fromPort.substr(0, taken);
  m_state->fromPort.erase(0, taken);
  return bytes;
}

std::size_t MemoryLine::WaitingAtPort() const {
  const std::scoped_lock lock{m_state->mutex};
  return m_state->toPort.size();
}

void MemoryLine::Hangup() {
  const std::scoped_lock lock{m_state->mutex};
  m_state->gone = true;
  m_state->arrivedAtPort.notify_all();
}

} // namespace dz
