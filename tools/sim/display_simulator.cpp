#include "sim/display_simulator.h"

#include "sim/pty_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace dz::sim {
namespace {

using Clock = std::chrono::steady_clock;

// 11 bits (start, 8 data, parity, stop) at 1200 baud.
constexpr std::chrono::microseconds kByteTime{11'000'000 / 1200};

// How long a reply may wait for room on the line before it is thrown away: a program that
// does not read its port must not stop the display.
constexpr std::chrono::milliseconds kWriteStall{1000};

// A line that reports trouble is looked at again after this long rather than in a loop.
constexpr std::chrono::milliseconds kTroubleBackoff{50};

// Rounds up, so a wait of 9.166 ms polls for 10 and does not end early. A time already past gives
// 0, because poll takes a negative timeout as "wait forever".
int MillisecondsUntil(Clock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Returns the read end and hands the write end out through the parameter. Non-blocking mode is
// what lets the draining loop in Stop end once the pipe is empty.
UniqueFd OpenStopPipe(UniqueFd& writeEnd) {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
  }
  writeEnd = UniqueFd(fds[1]);
  return UniqueFd(fds[0]);
}

} // namespace

struct DisplaySimulator::Impl {
  Impl(DisplaySimulator& display, SimOptions simOptions)
      : owner(display), options(std::move(simOptions)) {
    stopRead = OpenStopPipe(stopWrite);
  }

  void Serve();
  void ReadLine(bool gapPassed, FrameReader& reader, std::vector<LineInput>& inputs);
  bool Deliver(const std::string& bytes, const LineInput& input);
  bool WriteAll(std::string_view bytes);
  bool WaitForStop(Clock::time_point until) const;

  DisplaySimulator& owner;
  SimOptions options;
  PtyLine line;
  UniqueFd stopRead;
  UniqueFd stopWrite;
  std::thread thread;
};

// True once a stop byte is in the pipe, false when the time is up. The byte is left unread, so
// later polls see the stop too. The absolute deadline keeps a retry after a signal from
// lengthening the wait.
bool DisplaySimulator::Impl::WaitForStop(Clock::time_point until) const {
  while (true) {
    pollfd stop{stopRead.Get(), POLLIN, 0};
    const int ready = poll(&stop, 1, MillisecondsUntil(until));
    if (ready > 0) {
      return true;
    }
    if (ready == 0 || errno != EINTR) {
      return false;
    }
  }
}

// The result says whether to carry on serving, not whether the bytes got out: false means a stop
// was asked for, true may also mean that the reply was lost.
bool DisplaySimulator::Impl::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(line.MasterFd(), bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && errno != EAGAIN) {
      return true; // the line is in trouble; the reply is lost as on a real line
    }
    std::array<pollfd, 2> fds{{{stopRead.Get(), POLLIN, 0}, {line.MasterFd(), POLLOUT, 0}}};
    // The stall limit starts afresh after each partial write. If a signal interrupts the poll, the
    // zeroed revents let the loop simply try the write again.
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(kWriteStall.count()));
    if (fds[0].revents != 0) {
      return false;
    }
    if (ready == 0) {
      return true; // nobody reads the line: drop the rest of the reply
    }
  }
  return true;
}

// Returns false when a stop was asked for while the reply was under way.
bool DisplaySimulator::Impl::Deliver(const std::string& bytes, const LineInput& input) {
  if (!options.pace) {
    return WriteAll(bytes);
  }
  Clock::time_point next = Clock::now();
  if (input.kind == LineInput::Kind::Frame) {
    // The 4 are STX, length, command and ETX: a request with 3 data bytes is 7 bytes long and
    // takes about 64 ms, so the first reply byte leaves after about 73 ms.
    next += kByteTime * (input.data.size() + 4); // the request's own time on the wire
  }
  for (const char byte : bytes) {
    // Adding to the planned time instead of to the present one keeps rounding and slow writes from
    // piling up over a long reply.
    next += kByteTime;
    if (WaitForStop(next) || !WriteAll(std::string_view(&byte, 1))) {
      return false;
    }
  }
  return true;
}

void DisplaySimulator::Impl::ReadLine(bool gapPassed, FrameReader& reader,
                                      std::vector<LineInput>& inputs) {
  if (gapPassed) {
    reader.Abandon(inputs);
    return;
  }
  std::array<char, 256> buffer{};
  // The bytes are read before the rate is checked, so those sent at a wrong rate are used up and
  // do not wake the poll again.
  const ssize_t count = ::read(line.MasterFd(), buffer.data(), buffer.size());
  if (count > 0 && options.lineRate && line.Rate() != *options.lineRate) {
    return; // garbage at the display's rate
  }
  if (count > 0) {
    reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)), inputs);
  } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
    // A stop during this pause needs no handling here: its byte stays in the pipe and ends Serve
    // at the next poll.
    WaitForStop(Clock::now() + kTroubleBackoff);
  }
}

void DisplaySimulator::Impl::Serve() {
  FrameReader reader;
  std::vector<LineInput> inputs;
  while (true) {
    std::array<pollfd, 2> fds{{{stopRead.Get(), POLLIN, 0}, {line.MasterFd(), POLLIN, 0}}};
    const int timeout = reader.Pending() ? static_cast<int>(options.frameGap.count()) : -1;
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready < 0 || fds[0].revents != 0) {
      return;
    }
    inputs.clear();
    if (ready == 0 || (fds[1].revents & POLLIN) != 0) {
      ReadLine(ready == 0, reader, inputs);
    } else if (WaitForStop(Clock::now() + kTroubleBackoff)) {
      return;
    }
    for (const LineInput& input : inputs) {
      const Answer answer = owner.Take(input);
      if (answer.dropLine) {
        owner.NoteDropped();
        line.HangUp();
        return;
      }
      if (!answer.bytes.empty() && !Deliver(answer.bytes, input)) {
        return;
      }
    }
  }
}

DisplaySimulator::DisplaySimulator(SimOptions options)
    : SimulatedDisplay(options.model, options.faults, options.wallClock),
      m_impl(std::make_unique<Impl>(*this, std::move(options))) {}

// The thread must be joined before Impl goes away: destroying a joinable std::thread terminates
// the program.
DisplaySimulator::~DisplaySimulator() {
  Stop();
}

const std::string& DisplaySimulator::DevicePath() const {
  return m_impl->line.DevicePath();
}

// The stray byte is written before the thread exists, so the line never has two writers at once.
void DisplaySimulator::Start() {
  if (!m_impl->thread.joinable()) {
    if (m_impl->options.faults.strayByte) {
      m_impl->WriteAll("\xFF"); // as when an adapter is plugged in: before any request
    }
    m_impl->thread = std::thread([this] { m_impl->Serve(); });
  }
}

void DisplaySimulator::Stop() {
  if (!m_impl->thread.joinable()) {
    return;
  }
  const char wake = 1;
  while (::write(m_impl->stopWrite.Get(), &wake, 1) < 0 && errno == EINTR) {
  }
  m_impl->thread.join();
  char drained = 0;
  // A wake byte left in the pipe would end the next Start's thread at its first poll.
  while (::read(m_impl->stopRead.Get(), &drained, 1) > 0) {
  }
}

} // namespace dz::sim
