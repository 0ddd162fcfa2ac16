#include "cli/interrupt_flag.h"

namespace dz::cli {

namespace {

// A signal handler can reach nothing but a global; it is lock-free, so setting it is
// safe in the handler.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RaiseInterruptFlag(int /*signal*/) {
  g_interrupted.store(true);
}

} // namespace

InterruptFlag::InterruptFlag() {
  g_interrupted.store(false);
  struct sigaction action {};
  action.sa_handler = RaiseInterruptFlag;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, &m_previous);
}

InterruptFlag::~InterruptFlag() {
  sigaction(SIGINT, &m_previous, nullptr);
}

const std::atomic<bool>& InterruptFlag::Raised() const {
  return g_interrupted;
}

} // namespace dz::cli
