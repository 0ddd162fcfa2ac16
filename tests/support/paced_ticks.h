#pragma once

// A fake clock for talking to a peer that answers on a thread or process of its own, such
// as the display simulator. The clock moves only when the code under test sleeps; each
// sleep also lets real time pass so that the peer can answer: while no byte waits for the
// code under test, up to one real millisecond per ten on the clock, ending early once
// bytes arrive; while bytes wait (an answer about to be taken, or the rest of one on its
// way), a third of that, also ending once more bytes arrive. A 3000 ms deadline for a
// silent peer thus costs 0.3 s,
// and an answer only its own latency.
// On a loaded machine the peer's thread may wait long for a core, and the clock would then
// run out before it answers; the real time allowed is therefore multiplied by a patience
// factor, 3 unless DIZAZUZ_TEST_PATIENCE says otherwise (1 to 100). It costs time only
// where a peer stays silent.

#include "support/fake_ticks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace dz::test {

class PacedTicks : public FakeTicks {
public:
  // `waitingBytes` tells how many received bytes wait for the code under test.
  void Watch(std::function<int()> waitingBytes) { m_waitingBytes = std::move(waitingBytes); }

  void Sleep(std::uint32_t ms) override {
    const int waiting = Waiting();
    // While part of an answer waits, the rest is on its way: a slow peer (a sanitizer build
    // on a loaded machine) gets a little real time for it too, ending as soon as it comes.
    const std::uint32_t realPerMs = waiting > 0 ? 30 : 100;
    const auto budget = std::max<std::chrono::microseconds>(
        kStep, std::chrono::microseconds(ms * realPerMs * Patience()));
    const auto until = std::chrono::steady_clock::now() + budget;
    do {
      std::this_thread::sleep_for(kStep);
    } while (std::chrono::steady_clock::now() < until && Waiting() == waiting);
    FakeTicks::Sleep(ms);
  }

private:
  static constexpr std::chrono::microseconds kStep{200};
  int Waiting() const { return m_waitingBytes ? m_waitingBytes() : 0; }

  static std::uint32_t Patience() {
    static const std::uint32_t patience = [] {
      const char* text = std::getenv("DIZAZUZ_TEST_PATIENCE");
      const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 3;
      return static_cast<std::uint32_t>(std::clamp(value, 1L, 100L));
    }();
    return patience;
  }

  std::function<int()> m_waitingBytes;
};

} // namespace dz::test
