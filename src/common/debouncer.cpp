/*
 * Reduces a stream of changes to two tick stamps, the first and the latest pending one, from which
 * the remaining wait is computed.
 */
#include "common/debouncer.h"

#include <algorithm>

namespace dz {

// A longest time below the quiet time is raised to it.
Debouncer::Debouncer(TickCounter& ticks, std::uint32_t quietMs, std::uint32_t longestMs)
    : m_ticks(ticks), m_quietMs(quietMs), m_longestMs(std::max(quietMs, longestMs)) {}

void Debouncer::Changed() {
  m_last = m_ticks.Now();
  if (!m_pending) {
    m_first = m_last;
    m_pending = true;
  }
}

std::optional<std::uint32_t> Debouncer::DueIn() {
  if (!m_pending) {
    return std::nullopt;
  }
  // Differences of wrapping ticks are right across the wrap.
  const std::uint32_t now = m_ticks.Now();
  const std::uint32_t sinceLast = now - m_last;
  const std::uint32_t sinceFirst = now - m_first;
  // With 500 quiet and 2000 longest, a change 1800 ms after the first leaves min(500, 200) = 200.
  const std::uint32_t quietLeft = sinceLast >= m_quietMs ? 0 : m_quietMs - sinceLast;
  const std::uint32_t longestLeft = sinceFirst >= m_longestMs ? 0 : m_longestMs - sinceFirst;
  return std::min(quietLeft, longestLeft);
}

} // namespace dz
