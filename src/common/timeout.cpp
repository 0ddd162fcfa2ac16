#include "common/timeout.h"

namespace dz {

TTimeout::TTimeout(TickCounter& ticks, std::uint32_t intervalMs)
    : m_ticks(ticks), m_start(ticks.Now()), m_deadline(m_start + intervalMs) {}

// Measured as time since the start, which unsigned arithmetic keeps right across the
// counter's wrap. Comparing the counter with the deadline instead fails for a deadline
// just below the wrap: a counter read before it and the next one after the wrap never
// see "now > deadline", and the wait would not end for 49 days.
bool TTimeout::Expired() {
  const std::uint32_t elapsed = m_ticks.Now() - m_start;
  return elapsed > m_deadline - m_start;
}

} // namespace dz
