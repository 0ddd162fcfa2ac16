#pragma once

// The millisecond tick counter and the sleep that deadlines and polling waits use. Code
// that waits takes a TickSource& so that tests can run it on a clock of their own.

#include "common/timeout.h"

#include <cstdint>
#include <functional>

namespace dz {

class TickSource : public TickCounter {
public:
  // Now(), inherited: milliseconds since an arbitrary start, wrapping at 2^32.
  virtual void Sleep(std::uint32_t ms) = 0;
  // Sleeps like Sleep, but through `wait`, which blocks for at most the time it is given and
  // ends early once what it waits for (a line's input, a lookup's answer) is there. A clock
  // of its own may keep the whole sleep: waits that use this check their condition after it.
  virtual void SleepWaiting(const std::function<void(std::uint32_t)>& wait, std::uint32_t ms) {
    (void)wait;
    Sleep(ms);
  }
};

// The system's monotonic clock; stateless, so one object serves every thread.
TickSource& SystemTicks();

} // namespace dz
