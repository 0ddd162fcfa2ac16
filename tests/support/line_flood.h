#pragma once

// A display gone mad: a thread that writes random bytes into the master side of a
// pseudo-terminal as fast as the line takes them, and reads away whatever the computer
// sends, until the object goes.

#include <atomic>
#include <cstdint>
#include <thread>

namespace dz::test {

class LineFlood {
public:
  explicit LineFlood(int masterFd);
  ~LineFlood();
  LineFlood(const LineFlood&) = delete;
  LineFlood& operator=(const LineFlood&) = delete;

  std::uint64_t Sent() const { return m_sent; }

private:
  void Run(int fd);

  std::atomic<bool> m_stop{false};
  std::atomic<std::uint64_t> m_sent{0};
  std::thread m_thread;
};

} // namespace dz::test
