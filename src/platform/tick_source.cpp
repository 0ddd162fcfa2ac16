#include "platform/tick_source.h"

#include <chrono>
#include <thread>

namespace dz {
namespace {

class MonotonicTicks final : public TickSource {
public:
  std::uint32_t Now() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<std::uint32_t>(ms); // the counter wraps like the system's tick count
  }

  // A signal (Ctrl-C in the command-line tool) does not cut the sleep short: the library
  // sleeps again for the rest.
  void Sleep(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  void SleepWaiting(const std::function<void(std::uint32_t)>& wait, std::uint32_t ms) override {
    wait(ms);
  }
};

} // namespace

TickSource& SystemTicks() {
  static MonotonicTicks ticks; // stateless: shared by every thread without a lock
  return ticks;
}

} // namespace dz
