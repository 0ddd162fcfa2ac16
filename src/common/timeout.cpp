#include "common/timeout.h"

namespace dz {

TTimeout::TTimeout(TickCounter& ticks, std::uint32_t intervalMs)
    : m_ticks(ticks), m_deadline(0), m_wrapped(false), m_start(ticks.Now()) {
  m_deadline = m_start + intervalMs; // unsigned: wraps at 2^32 by definition
  m_wrapped = m_start > m_deadline;
}

bool TTimeout::Expired() {
  const std::uint32_t now = m_ticks.Now();
  if (m_wrapped && now < m_start) {
    m_wrapped = false; // the counter has wrapped too: the deadline is now comparable
  }
  return !m_wrapped && now > m_deadline;
}

} // namespace dz
