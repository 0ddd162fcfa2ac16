/*
 * Opens a pseudo-terminal pair and plays the far end of a serial line on its master. Both
 * descriptors are non-blocking: Send and Receive try the transfer first and poll only when nothing
 * moved. WaitForSlaveInput looks at the other side and leaves the bytes there for the port under
 * test.
 */
#include "support/pty_pair.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace dz::test {
namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0, because poll takes a negative timeout as no limit at all. Fractions are dropped, so
// 0.9 ms left already counts as expired.
int MillisLeft(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void MakeRaw(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
  }
}

} // namespace

PtyPair::PtyPair() {
  m_master.Reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!m_master.Valid() || grantpt(m_master.Get()) != 0 || unlockpt(m_master.Get()) != 0) {
    throw std::runtime_error("no pseudo-terminal available");
  }
  char name[128] = {};
  if (ptsname_r(m_master.Get(), name, sizeof name) != 0) {
    throw std::runtime_error("no pseudo-terminal name");
  }
  m_slavePath = name;
  // O_NOCTTY keeps this from becoming the test's controlling terminal, whose hang-up could end the
  // test with SIGHUP.
  m_slave.Reset(open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!m_slave.Valid()) {
    throw std::runtime_error("cannot open " + m_slavePath);
  }
  MakeRaw(m_slave.Get()); // no echo of what the peer sends before the port is open
  fcntl(m_master.Get(), F_SETFL, fcntl(m_master.Get(), F_GETFL) | O_NONBLOCK);
}

void PtyPair::Send(std::string_view bytes) {
  // The terminal may take only part of the bytes; that part is cut off and the rest tried again.
  // There is no deadline: Send goes on until all is taken or a write really fails.
  while (!bytes.empty()) {
    const ssize_t written = write(m_master.Get(), bytes.data(), bytes.size());
    if (written < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error("the peer cannot write");
    }
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else {
      pollfd ready{m_master.Get(), POLLOUT, 0};
      poll(&ready, 1, 100);
    }
  }
}

std::string PtyPair::Receive(std::size_t count, std::chrono::milliseconds patience) {
  const auto until = Clock::now() + patience;
  std::string received;
  while (received.size() < count) {
    char chunk[4096];
    // Asks for no more than is still missing, so that later bytes stay in the terminal for the
    // next call.
    const std::size_t wanted = std::min(sizeof chunk, count - received.size());
    const ssize_t got = read(m_master.Get(), chunk, wanted);
    if (got > 0) {
      received.append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    const int left = MillisLeft(until);
    // A timeout and a read error both return what has come so far, so the caller must check the
    // length.
    if (left == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
      break;
    }
    pollfd ready{m_master.Get(), POLLIN, 0};
    poll(&ready, 1, left);
  }
  return received;
}

std::string PtyPair::Drain() {
  // The count is out of reach and the patience zero, so Receive takes what is there and stops at
  // the first read that brings nothing.
  return Receive(SIZE_MAX, std::chrono::milliseconds(0));
}

bool PtyPair::WaitForSlaveInput(std::size_t count, std::chrono::milliseconds patience) {
  const auto until = Clock::now() + patience;
  for (;;) {
    int waiting = 0;
    if (ioctl(m_slave.Get(), FIONREAD, &waiting) == 0 &&
        static_cast<std::size_t>(waiting) >= count) {
      return true;
    }
    if (MillisLeft(until) == 0) {
      return false;
    }
    // The kernel moves bytes across in the background; they come in one go in practice.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PtyPair::Hangup() {
  m_master.Reset();
}

} // namespace dz::test
