#include "cli/interrupt_flag.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace dz::cli {

namespace {

// A signal handler can reach nothing but a global; it is lock-free, so setting it is
// safe in the handler.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifdef _WIN32
// Runs on a thread of the console's own. The first Ctrl-C is taken; a later one goes to
// the default handler, which ends the program.
BOOL WINAPI RaiseOnConsoleBreak(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && !g_interrupted.exchange(true)) {
    return TRUE;
  }
  return FALSE;
}
#else
extern "C" void RaiseInterruptFlag(int /*signal*/) {
  g_interrupted.store(true);
}
#endif

} // namespace

#ifdef _WIN32
InterruptFlag::InterruptFlag() {
  g_interrupted.store(false);
  SetConsoleCtrlHandler(RaiseOnConsoleBreak, TRUE);
}

InterruptFlag::~InterruptFlag() {
  SetConsoleCtrlHandler(RaiseOnConsoleBreak, FALSE);
}
#else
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
#endif

const std::atomic<bool>& InterruptFlag::Raised() const {
  return g_interrupted;
}

} // namespace dz::cli
