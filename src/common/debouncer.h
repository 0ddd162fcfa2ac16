#pragma once

// When to act on a stream of changes: once they have paused for a while, but no later
// than a fixed time after the first change not yet acted on, so steady typing is still
// kept every so often. The clock is handed in, so tests move time by hand.

#include "common/timeout.h"

#include <cstdint>
#include <optional>

namespace dz {

class Debouncer {
public:
  // `quietMs` after the last change, at most `longestMs` after the first pending one.
  Debouncer(TickCounter& ticks, std::uint32_t quietMs, std::uint32_t longestMs);

  void Changed();
  // Nothing pending any more: the changes were acted on, or no longer need to be.
  void Clear() { m_pending = false; }
  [[nodiscard]] bool Pending() const { return m_pending; }
  // Milliseconds until the changes are due (0: due now); nothing when none are pending.
  [[nodiscard]] std::optional<std::uint32_t> DueIn();

private:
  TickCounter& m_ticks;
  std::uint32_t m_quietMs;
  std::uint32_t m_longestMs;
  bool m_pending = false;
  std::uint32_t m_first = 0;
  std::uint32_t m_last = 0;
};

} // namespace dz
