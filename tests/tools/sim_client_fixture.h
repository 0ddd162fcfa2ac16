#pragma once

// The computer's end of a simulated display's line, for tests that talk to the simulator
// in raw bytes: frames out, replies in.

#include "sim/display_simulator.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dz::test {

// STX, length, command, data, ETX, the length byte counting command and data.
std::string Frame(std::uint8_t command, std::string_view data = {});

// What a display sends for a request that asks for data: ACK, then its reply frame.
std::string AckAndFrame(std::uint8_t command, std::string_view data);

inline const std::string kAckByte(1, '\x06');
inline const std::string kNakByte(1, '\x15');

class SimClient {
public:
  // Opens the simulator's device as the computer would open its serial port.
  explicit SimClient(const std::string& devicePath);
  ~SimClient();
  SimClient(const SimClient&) = delete;
  SimClient& operator=(const SimClient&) = delete;

  void Send(std::string_view bytes);

  // Up to `count` bytes, returning as soon as they are there or the line hangs up.
  std::string Receive(std::size_t count,
                      std::chrono::milliseconds patience = std::chrono::seconds(3));

  // Sends `request` and receives `replyLength` bytes.
  std::string Exchange(std::string_view request, std::size_t replyLength);

  // Whatever arrives within `wait`; used to show that nothing is sent.
  std::string Quiet(std::chrono::milliseconds wait = std::chrono::milliseconds(150));

  // Whether the line has been hung up by the display.
  bool HungUp(std::chrono::milliseconds patience = std::chrono::seconds(3));

private:
  int m_fd = -1;
};

// A running simulator of `model` with a client on its line; the wall clock stands still
// at a fixed moment unless a test moves it.
struct SimOnLine {
  explicit SimOnLine(std::string_view model, sim::Faults faults = {});

  void AdvanceWallClock(std::chrono::minutes by);

  // Seconds since the epoch; shared with the display's thread.
  std::shared_ptr<std::atomic<long long>> wallNow;
  sim::DisplaySimulator sim;
  SimClient client;
};

} // namespace dz::test
