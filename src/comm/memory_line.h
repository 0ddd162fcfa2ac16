#pragma once

// A byte line held in memory, like a loop:// port: the port opens an end of it through the
// line factory, and whoever plays the device (a test) holds the line itself. Bytes reach
// the other side at once and in order; line settings have no effect. The port's end waits
// for input like a device does, so the port's deadlines and polls run unchanged. Protocol
// tests talk over it without a pseudo-terminal.

#include "comm/line_factory.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dz {

class MemoryLine {
public:
  MemoryLine();
  ~MemoryLine(); // the port's end then reads as a line that has gone
  MemoryLine(const MemoryLine&) = delete;
  MemoryLine& operator=(const MemoryLine&) = delete;

  // Gives every open an end on this line; the factory may outlive the line.
  [[nodiscard]] LineFactory Factory() const;

  // Device to port.
  void Send(std::string_view bytes);
  // From now on hands what the port writes to `device` at once, on the port's thread,
  // instead of keeping it for Receive: a device played in process answers (through Send)
  // before the port next looks, so the port's clock need not wait for it. An empty one
  // gives the bytes back to Receive; once this returns, the one before is no longer called.
  void AnswerWith(std::function<void(std::string_view fromPort)> device);
  // Port to device: up to `count` bytes, returning early once they are there.
  std::string Receive(std::size_t count,
                      std::chrono::milliseconds patience = std::chrono::seconds(2));
  // Bytes sent to the port that it has not read yet.
  [[nodiscard]] std::size_t WaitingAtPort() const;
  // Unplugs: the port's end reads as gone from now on.
  void Hangup();

  struct State;

private:
  std::shared_ptr<State> m_state;
};

} // namespace dz
