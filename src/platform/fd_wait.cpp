#include "platform/fd_wait.h"

#include "platform/tick_source.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>

namespace dz {

void WaitForFd(int fd, FdEvent event, std::optional<std::uint32_t> ms) {
  const short events = event == FdEvent::Readable ? POLLIN : POLLOUT;
  TickCounter& ticks = SystemTicks();
  const std::uint32_t start = ticks.Now();
  for (;;) {
    int timeout = -1;
    if (ms) {
      const std::uint32_t elapsed = ticks.Now() - start;
      if (elapsed >= *ms) {
        return;
      }
      timeout = static_cast<int>(std::min<std::uint32_t>(*ms - elapsed, INT_MAX));
    }
    pollfd ready{fd, events, 0};
    if (poll(&ready, 1, timeout) >= 0 || errno != EINTR) {
      return; // ready, hung up, timed out, or a descriptor poll cannot watch: the caller looks
    }
  }
}

} // namespace dz
