#pragma once

// A tick source for tests: time moves only when the code under test sleeps, or by a fixed
// step on every reading, so deadlines of seconds cost no real time.

#include "platform/tick_source.h"

#include <atomic>
#include <cstdint>

namespace dz::test {

class FakeTicks : public TickSource {
public:
  // `start` may lie just below 2^32 to exercise the wrap; `stepPerRead` is added after
  // every Now(), which lets a wait that never sleeps still reach its deadline.
  explicit FakeTicks(std::uint32_t start = 1000, std::uint32_t stepPerRead = 0)
      : m_now(start), m_step(stepPerRead) {}

  std::uint32_t Now() override { return m_now.fetch_add(m_step); }
  void Sleep(std::uint32_t ms) override {
    m_now.fetch_add(ms);
    m_slept.fetch_add(ms);
  }

  void Advance(std::uint32_t ms) { m_now.fetch_add(ms); }
  void Set(std::uint32_t now) { m_now.store(now); }
  void SetStep(std::uint32_t stepPerRead) { m_step.store(stepPerRead); }
  // The value the next Now() returns, without moving the clock.
  std::uint32_t Peek() const { return m_now.load(); }
  // Milliseconds spent in Sleep so far.
  std::uint64_t Slept() const { return m_slept.load(); }

private:
  std::atomic<std::uint32_t> m_now;
  std::atomic<std::uint32_t> m_step;
  std::atomic<std::uint64_t> m_slept{0};
};

} // namespace dz::test
