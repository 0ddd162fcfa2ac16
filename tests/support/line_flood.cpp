/*
 * Runs one thread that polls a descriptor, writes pseudo-random bytes when it can and discards
 * what comes in, until the destructor raises the stop flag and joins it.
 */
#include "support/line_flood.h"

#include <poll.h>
#include <unistd.h>

#include <random>

namespace dz::test {

// The thread member is declared last, so m_stop and m_sent are initialised before Run can touch
// them.
LineFlood::LineFlood(int masterFd) : m_thread([this, masterFd] { Run(masterFd); }) {}

LineFlood::~LineFlood() {
  m_stop = true;
  m_thread.join();
}

void LineFlood::Run(int fd) {
  std::mt19937 random(7);
  char garbage[512];
  char sink[512];
  while (!m_stop) {
    for (char& c : garbage) {
      c = static_cast<char>(random());
    }
    pollfd ready{fd, POLLIN | POLLOUT, 0};
    // Gives up after 10 ms, so m_stop is looked at again even on an idle line.
    poll(&ready, 1, 10);
    if ((ready.revents & POLLIN) != 0 && read(fd, sink, sizeof sink) < 0) {
      return;
    }
    if ((ready.revents & POLLOUT) != 0) {
      const ssize_t written = write(fd, garbage, sizeof garbage);
      m_sent += written > 0 ? static_cast<std::uint64_t>(written) : 0;
    }
  }
}

} // namespace dz::test
