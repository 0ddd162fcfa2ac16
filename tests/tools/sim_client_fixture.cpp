/*
 * Builds the bytes a test sends to a simulated display and works the computer's end of the line
 * over a plain file descriptor. A request goes from Frame through Send, and the reply comes back
 * through Receive, which polls against a deadline, so a silent display gives a short string
 * instead of a hang. SimOnLine joins such a client to a simulator in the same process and shares
 * an atomic clock value with it.
 */
#include "tools/sim_client_fixture.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace dz::test {

std::string Frame(std::uint8_t command, std::string_view data) {
  std::string frame = "\x02";
  // The length byte counts the command too, so `data` may hold at most 254 bytes. Frame(0x80,
  // "042") has length 4 and gives 02 04 80 30 34 32 03.
  frame += static_cast<char>(data.size() + 1);
  frame += static_cast<char>(command);
  frame += data;
  frame += '\x03';
  return frame;
}

std::string AckAndFrame(std::uint8_t command, std::string_view data) {
  return kAckByte + Frame(command, data);
}

SimClient::SimClient(const std::string& devicePath)
    : m_fd(::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
  if (m_fd < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot open " + devicePath);
  }
}

SimClient::~SimClient() {
  ::close(m_fd);
}

void SimClient::Send(std::string_view bytes) {
  // A write may take just part of the bytes; the rest goes out in further rounds.
  while (!bytes.empty()) {
    const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      throw std::system_error(errno, std::generic_category(), "cannot write to the display");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string SimClient::Receive(std::size_t count, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience;
  std::string received;
  while (received.size() < count) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd fd{m_fd, POLLIN, 0};
    // Each round waits for the time still left, so `patience` bounds the whole call and not each
    // chunk.
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      break;
    }
    std::string chunk(count - received.size(), '\0');
    const ssize_t got = ::read(m_fd, chunk.data(), chunk.size());
    if (got <= 0) {
      break; // hung up
    }
    received.append(chunk, 0, static_cast<std::size_t>(got));
  }
  return received;
}

std::string SimClient::Exchange(std::string_view request, std::size_t replyLength) {
  Send(request);
  return Receive(replyLength);
}

std::string SimClient::Quiet(std::chrono::milliseconds wait) {
  return Receive(4096, wait);
}

bool SimClient::HungUp(std::chrono::milliseconds patience) {
  pollfd fd{m_fd, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(patience.count())) <= 0) {
    return false;
  }
  // Without POLLHUP, a byte that can be read means the line is still up. That byte is consumed, so
  // read expected replies first.
  char byte = 0;
  return (fd.revents & POLLHUP) != 0 || ::read(m_fd, &byte, 1) <= 0;
}

namespace {

sim::SimOptions OptionsFor(std::string_view model, sim::Faults faults,
                           const std::shared_ptr<std::atomic<long long>>& now) {
  sim::SimOptions options;
  const std::optional<sim::DisplayModel> row = sim::ModelNamed(model);
  if (!row) {
    throw std::invalid_argument("no such model in the catalog");
  }
  options.model = *row;
  options.faults = faults;
  options.wallClock = [now] {
    return std::chrono::system_clock::time_point(std::chrono::seconds(now->load()));
  };
  options.frameGap = std::chrono::milliseconds(50);
  return options;
}

} // namespace

// Members are built in declaration order: the counter before the options that capture it, the
// simulator before the client that opens its device. The counter starts at noon UTC on 15 January
// 2024, which is 1705320000.
SimOnLine::SimOnLine(std::string_view model, sim::Faults faults)
    : wallNow(std::make_shared<std::atomic<long long>>(
          std::chrono::sys_seconds(std::chrono::sys_days{std::chrono::year{2024} / 1 / 15} +
                                   std::chrono::hours{12})
              .time_since_epoch()
              .count())),
      sim(OptionsFor(model, faults, wallNow)), client(sim.DevicePath()) {
  sim.Start();
}

void SimOnLine::AdvanceWallClock(std::chrono::minutes by) {
  *wallNow += std::chrono::seconds(by).count();
}

} // namespace dz::test
