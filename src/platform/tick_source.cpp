#include "platform/tick_source.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <poll.h>

namespace dz {
namespace {

class MonotonicTicks final : public TickSource {
public:
  std::uint32_t Now() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000U +
                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
    return static_cast<std::uint32_t>(ms); // the counter wraps like the system's tick count
  }

  void Sleep(std::uint32_t ms) override {
    timespec rest{static_cast<time_t>(ms / 1000U), static_cast<long>(ms % 1000U) * 1000000L};
    // A signal (Ctrl-C in the command-line tool) must not cut the sleep short silently.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
  }

  void SleepUntilReadable(int fd, std::uint32_t ms) override { SleepUntil(fd, POLLIN, ms); }
  void SleepUntilWritable(int fd, std::uint32_t ms) override { SleepUntil(fd, POLLOUT, ms); }

private:
  void SleepUntil(int fd, short events, std::uint32_t ms) {
    const std::uint32_t start = Now();
    std::uint32_t elapsed = 0;
    while (elapsed < ms) {
      pollfd input{fd, events, 0};
      const int ready =
          poll(&input, 1, static_cast<int>(std::min<std::uint32_t>(ms - elapsed, INT_MAX)));
      if (ready != 0 && !(ready < 0 && errno == EINTR)) {
        return; // ready, hung up, or a descriptor poll cannot watch: the caller looks
      }
      elapsed = Now() - start;
    }
  }
};

} // namespace

TickSource& SystemTicks() {
  static MonotonicTicks ticks; // stateless: shared by every thread without a lock
  return ticks;
}

} // namespace dz
