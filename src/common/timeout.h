#pragma once

// A deadline on a 32-bit millisecond tick counter that wraps at 2^32 (about every 49.7
// days). The counter is reached through TickCounter so that this layer stays free of any
// operating-system call and tests can hand in a clock of their own.

#include <cstdint>

namespace dz {

// A millisecond tick counter that wraps at 2^32.
class TickCounter {
public:
  virtual ~TickCounter() = default;
  virtual std::uint32_t Now() = 0;
};

class TTimeout {
public:
  // Starts the interval now.
  TTimeout(TickCounter& ticks, std::uint32_t intervalMs);

  // True once the counter has passed the deadline (strictly). A deadline that lies beyond
  // the counter's wrap does not expire before the counter has wrapped and passed it, and
  // one just below the wrap still expires when the counter is next read after the wrap.
  bool Expired();

  [[nodiscard]] std::uint32_t Start() const { return m_start; }
  [[nodiscard]] std::uint32_t Deadline() const { return m_deadline; } // Start + interval, wrapping

private:
  TickCounter& m_ticks;
  std::uint32_t m_start;
  std::uint32_t m_deadline;
};

} // namespace dz
