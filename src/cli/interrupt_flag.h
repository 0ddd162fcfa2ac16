#pragma once

// Ctrl-C as a stop request: while an InterruptFlag lives, SIGINT only raises its flag,
// which a transfer reads at its cancel questions and then finishes as a stop asks. The
// handler is reset after the first signal, so a second Ctrl-C ends the program at once.
// On Windows the console's Ctrl-C and Ctrl-Break events do the same.

#include <atomic>
#include <csignal>

namespace dz::cli {

class InterruptFlag {
public:
  InterruptFlag();  // installs the handler and lowers the flag
  ~InterruptFlag(); // puts the previous handler back
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  const std::atomic<bool>& Raised() const;

private:
#ifndef _WIN32
  struct sigaction m_previous {};
#endif
};

} // namespace dz::cli
