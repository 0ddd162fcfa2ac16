#pragma once

// The commands that talk to a display over a serial port:
//   write FILE --port PORT     the texts, setup and switches of FILE to the display
//   read FILE --port PORT      the display's texts, setup and switches into FILE
//   verify FILE --port PORT    the differences between the display and FILE
//   detect --port PORT         the attached display's model
//   clock --port PORT [--set]  the display's clock, or set it from this computer's
//   ports                      the serial ports COMn and their devices
// PORT is COMn, a device path or a /dev/serial/by-id name. Each returns the tool's exit
// code: success only when everything asked for was done; verify gives kExitDifferences
// when it found any.

#include "cli/cli_context.h"

#include <atomic>
#include <span>
#include <string>
#include <string_view>

namespace dz {
class TickSource;
} // namespace dz

namespace dz::cli {

// Whether `command` names one of the commands above.
bool IsDisplayCommand(std::string_view command);

// What a display command runs with besides the context; tests hand in their own.
struct DisplayEnvironment {
  TickSource& ticks;                      // the protocol's polling and deadlines
  const std::atomic<bool>& stopRequested; // a raised flag stops a write or read
  bool progressBar;                       // draw a progress bar on the error stream
};

// Runs display command `command` with the system's clock, Ctrl-C as the stop request
// during a write or read, and a progress bar when standard error is a terminal. A wrong
// argument list gives kExitUsage.
int RunDisplayCommand(const CliContext& context, std::string_view command,
                      std::span<const std::string> args);

int RunDisplayCommand(const CliContext& context, const DisplayEnvironment& environment,
                      std::string_view command, std::span<const std::string> args);

} // namespace dz::cli
