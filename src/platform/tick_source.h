#pragma once

// The millisecond tick counter and the sleep that deadlines and polling waits use. Code
// that waits takes a TickSource& so that tests can run it on a clock of their own.

#include "common/timeout.h"

#include <cstdint>

namespace dz {

class TickSource : public TickCounter {
public:
  // Now(), inherited: milliseconds since an arbitrary start, wrapping at 2^32.
  virtual void Sleep(std::uint32_t ms) = 0;
  // Sleeps like Sleep, but ends early once `fd` has something to read (or is hung up).
  // A clock of its own may keep the whole sleep: waits that use this check their
  // condition after it.
  virtual void SleepUntilReadable(int fd, std::uint32_t ms) {
    (void)fd;
    Sleep(ms);
  }
  // The same for room to write (or a finished connect).
  virtual void SleepUntilWritable(int fd, std::uint32_t ms) {
    (void)fd;
    Sleep(ms);
  }
};

// The system's monotonic clock; stateless, so one object serves every thread.
TickSource& SystemTicks();

} // namespace dz
