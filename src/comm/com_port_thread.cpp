#include "comm/com_port_thread.h"

#include "comm/com_port_error.h"

#include <array>
#include <cerrno>
#include <linux/serial.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace dz {
namespace {

// The line's event counters, in the order of kCounterEvents; the kernel keeps them only on
// real serial hardware (a pseudo-terminal has none, and nothing is raised from them).
std::array<std::uint32_t, 6> ReadCounters(int fd) {
  serial_icounter_struct counts{};
  if (ioctl(fd, TIOCGICOUNT, &counts) != 0) {
    return {};
  }
  const auto errors = counts.frame + counts.overrun + counts.parity + counts.buf_overrun;
  return {static_cast<std::uint32_t>(counts.brk), static_cast<std::uint32_t>(errors),
          static_cast<std::uint32_t>(counts.rng), static_cast<std::uint32_t>(counts.cts),
          static_cast<std::uint32_t>(counts.dsr), static_cast<std::uint32_t>(counts.dcd)};
}

constexpr std::array<TEvent, 6> kCounterEvents{TEvent::evBreak, TEvent::evError, TEvent::evRing,
                                               TEvent::evCTS,   TEvent::evDSR,   TEvent::evRLSD};

UniqueFd MakeFd(int fd) {
  if (fd < 0) {
    RaiseComError(kOpenFailed, errno);
  }
  return UniqueFd(fd);
}

} // namespace

TComThread::TComThread(TComPort& port, int fd, std::uint32_t mask)
    : m_port(port), m_fd(fd), m_mask(mask),
      m_rx80Threshold(static_cast<std::uint32_t>(port.ReadBufSize() * 4ULL / 5ULL)),
      m_syncMethod(port.SyncMethod()), m_poster(port.m_poster),
      m_alive(std::make_shared<std::atomic<bool>>(true)),
      m_lastWritten(port.m_bytesWritten.load()) {
  try {
    m_stop = MakeFd(eventfd(0, EFD_CLOEXEC));
    m_epoll = MakeFd(epoll_create1(EPOLL_CLOEXEC));
    epoll_event stopEvent{};
    stopEvent.events = EPOLLIN;
    stopEvent.data.fd = m_stop.Get();
    // Edge-triggered: a wake-up means new bytes or new room, not bytes still unread.
    epoll_event lineEvent{};
    lineEvent.events = EPOLLIN | EPOLLET;
    if ((mask & EventMaskBit(TEvent::evTxEmpty)) != 0) {
      lineEvent.events |= EPOLLOUT;
    }
    lineEvent.data.fd = m_fd;
    if (epoll_ctl(m_epoll.Get(), EPOLL_CTL_ADD, m_stop.Get(), &stopEvent) != 0 ||
        epoll_ctl(m_epoll.Get(), EPOLL_CTL_ADD, m_fd, &lineEvent) != 0) {
      RaiseComError(kOpenFailed, errno);
    }
    m_lastCounts = ReadCounters(m_fd);
    // Readiness that was there before the port opened is no event; dropped here, before
    // Open returns, so that nothing the caller's peer sends afterwards is mistaken for it.
    std::array<epoll_event, 4> stale{};
    epoll_wait(m_epoll.Get(), stale.data(), static_cast<int>(stale.size()), 0);
    m_thread = std::thread([this] { Body(); });
  } catch (const std::system_error& error) {
    RaiseComError(kOpenFailed, error.code().value());
  }
}

TComThread::~TComThread() {
  m_alive->store(false);
  eventfd_write(m_stop.Get(), 1);
  m_thread.join();
}

void TComThread::Body() noexcept {
  try {
    if (Watch()) {
      tcflush(m_fd, TCIOFLUSH); // closing discards what is still queued either way
    }
  } catch (...) {
    // Out of memory for a hand-off: the watch ends, the port's own calls still work.
  }
}

// Waits for line events until stopped (true) or until the line is gone (false).
bool TComThread::Watch() {
  std::array<epoll_event, 4> events{};
  bool stopped = false;
  while (!stopped) {
    const int count = epoll_wait(m_epoll.Get(), events.data(), static_cast<int>(events.size()), -1);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false; // a failed wait ends the watch; the port's own calls report the line
    }
    std::uint32_t lineEvents = 0;
    for (int i = 0; i < count; ++i) {
      const epoll_event& event = events.at(static_cast<std::size_t>(i));
      if (event.data.fd == m_stop.Get()) {
        stopped = true;
      } else {
        lineEvents |= event.events;
      }
    }
    if (!stopped && (lineEvents & (EPOLLHUP | EPOLLERR)) != 0) {
      return false; // hung up: nothing more will come, and the port's calls raise EComPort
    }
    if (!stopped) {
      stopped = !Dispatch(Occurred(lineEvents));
    }
  }
  return true;
}

std::uint32_t TComThread::Occurred(std::uint32_t epollEvents) {
  std::uint32_t occurred = 0;
  if ((epollEvents & EPOLLIN) != 0) {
    occurred |= EventMaskBit(TEvent::evRxChar);
    int waiting = 0;
    if (ioctl(m_fd, FIONREAD, &waiting) == 0 && m_rx80Threshold > 0 &&
        static_cast<std::uint32_t>(waiting) >= m_rx80Threshold) {
      occurred |= EventMaskBit(TEvent::evRx80Full);
    }
  }
  // Every wake-up reports all that is true of the line, so "room to write" alone says
  // nothing: the output queue counts as emptied when something was sent since last time.
  const std::uint64_t written = m_port.m_bytesWritten.load();
  int queued = 0;
  if (written != m_lastWritten && ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued == 0) {
    occurred |= EventMaskBit(TEvent::evTxEmpty);
    m_lastWritten = written;
  }
  const auto counts = ReadCounters(m_fd);
  for (std::size_t i = 0; i < kCounterEvents.size(); ++i) {
    if (counts.at(i) != m_lastCounts.at(i)) {
      occurred |= EventMaskBit(kCounterEvents.at(i));
    }
  }
  m_lastCounts = counts;
  return occurred & m_mask;
}

bool TComThread::Dispatch(std::uint32_t occurred) {
  if (occurred == 0) {
    return true;
  }
  TComPort& port = m_port;
  if (m_syncMethod == TSyncMethod::smNone || !m_poster) {
    port.RunHandlers(occurred);
    return true;
  }
  if (m_syncMethod == TSyncMethod::smSynchronize) {
    return HandOff([&port, occurred] { port.RunHandlers(occurred); });
  }
  // smWindow: one message per event, in the fixed order, each awaited.
  for (std::uint32_t bit = 1; bit != 0 && bit <= occurred; bit <<= 1U) {
    if ((occurred & bit) != 0 && !HandOff([&port, bit] { port.RunHandlers(bit); })) {
      return false;
    }
  }
  return true;
}

// Runs `job` on the main thread and waits for it, or for the stop signal, whichever comes
// first; false when stopped.
bool TComThread::HandOff(const std::function<void()>& job) {
  const int doneFd = eventfd(0, EFD_CLOEXEC);
  if (doneFd < 0) {
    return true; // nothing can be awaited: the event is dropped
  }
  // Shared by this thread and the job on the main thread's queue: closed by whichever lets
  // go of it last.
  auto done = std::make_shared<const UniqueFd>(doneFd);
  try {
    m_poster([alive = m_alive, done, job] {
      if (alive->load()) {
        job();
      }
      eventfd_write(done->Get(), 1);
    });
  } catch (...) {
    return true; // the main thread takes no more work (it is shutting down): event dropped
  }
  std::array<pollfd, 2> waits{{{m_stop.Get(), POLLIN, 0}, {done->Get(), POLLIN, 0}}};
  while (poll(waits.data(), waits.size(), -1) < 0 && errno == EINTR) {
  }
  return (waits[0].revents & POLLIN) == 0;
}

} // namespace dz
