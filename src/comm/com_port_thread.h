#pragma once

// The watch thread of an open port: it sleeps in the kernel until the line has news or it
// is told to stop, and hands what happened to the port's event handlers.

#include "comm/com_port.h"
#include "platform/unique_fd.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace dz {

class TComThread {
public:
  // Starts watching `fd` for the events in `mask` (mask bits); `port` is the sender
  // handed to the handlers.
  TComThread(TComPort& port, int fd, std::uint32_t mask);
  // Stops the thread and waits for its end.
  ~TComThread();
  TComThread(const TComThread&) = delete;
  TComThread& operator=(const TComThread&) = delete;

private:
  void Body() noexcept;
  bool Watch();
  std::uint32_t Occurred(std::uint32_t epollEvents);
  bool Dispatch(std::uint32_t occurred);
  bool HandOff(const std::function<void()>& job);

  TComPort& m_port;
  const int m_fd;
  const std::uint32_t m_mask;
  const std::uint32_t m_rx80Threshold;
  const TSyncMethod m_syncMethod;
  const MainThreadPoster m_poster;
  UniqueFd m_epoll;
  UniqueFd m_stop;
  // Jobs handed to the main thread check this before touching the port: once the port
  // has stopped the thread, a job still queued there does nothing.
  std::shared_ptr<std::atomic<bool>> m_alive;
  std::array<std::uint32_t, 6> m_lastCounts{};
  std::uint64_t m_lastWritten;
  std::thread m_thread;
};

} // namespace dz
