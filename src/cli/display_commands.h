#pragma once

// The commands that talk to displays over serial or network ports (write, read, verify,
// detect, clock, ports; their usage is in the command table). PORT is COMn, a device
// path, a /dev/serial/by-id or by-path name, a network port URL or a kept network port's
// name. Each returns the tool's exit code: success only when everything asked for was
// done; verify gives kExitDifferences when it found any. Given several ports, a command
// serves them at the same time and ends with one summary line per port.

#include "cli/cli_context.h"
#include "comm/display_port.h"
#include "comm/line_factory.h"
#include "platform/tick_source.h"

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dz {
class TraceFile;
} // namespace dz

namespace dz::cli {

struct CommandArguments;
struct CommandEntry;
class ProgressSink;

// What a display command runs with besides the context; tests hand in their own.
struct DisplayEnvironment {
  // The protocol's polling and deadlines. With several ports every port's thread reads
  // it at once, so it must be safe for that (the system's clock is).
  TickSource& ticks;
  const std::atomic<bool>& stopRequested; // a raised flag stops a write or read
  bool progressBar;                       // draw progress bars on the error stream
  ProgressSink* progressSink = nullptr;   // where the bar goes when it is one of several
  // Opens each port's line; with several ports, from every port's thread at once.
  LineFactory lines = OpenSystemLine;
  TraceFile* trace = nullptr;  // --trace: where the line's traffic is written
  bool traceNamesPort = false; // the trace is shared: each line names its port
};

// What the tool's ports talk through: the clock of their deadlines and the lines they
// open, and whether standard error is a terminal (progress bars). The program's are the
// system's; tests hand in their own.
struct PortWiring {
  TickSource& ticks = SystemTicks();
  LineFactory lines = OpenSystemLine;
  std::optional<bool> errorsOnTerminal; // none: whether standard error is one
};

// Runs `entry` through `wiring`, with Ctrl-C as the stop request while a transfer runs
// (or while several ports are served), and progress bars when standard error is a
// terminal.
int RunCommand(const CliContext& context, const CommandEntry& entry, const CommandArguments& args,
               const PortWiring& wiring = {});

// Runs the command named `command` with `args` as the command line gives them; a wrong
// argument list gives kExitUsage.
int RunDisplayCommand(const CliContext& context, const DisplayEnvironment& environment,
                      std::string_view command, std::span<const std::string> args);

// The port PORT names (see above), resolved once; nothing, after a message on the error
// stream, with the exit code in `exitCode`.
std::optional<DisplayPort> ChoosePort(const CliContext& context, std::string_view port,
                                      int& exitCode);

// The handlers of the command table.
int WriteCommand(const CliContext& context, const DisplayEnvironment& environment,
                 const CommandArguments& args);
int ReadCommand(const CliContext& context, const DisplayEnvironment& environment,
                const CommandArguments& args);
int VerifyCommand(const CliContext& context, const DisplayEnvironment& environment,
                  const CommandArguments& args);
int DetectCommand(const CliContext& context, const DisplayEnvironment& environment,
                  const CommandArguments& args);
int ClockCommand(const CliContext& context, const DisplayEnvironment& environment,
                 const CommandArguments& args);
// doctor [--port PORT]: the checks of what keeps ports from reaching displays.
int DoctorCommand(const CliContext& context, const DisplayEnvironment& environment,
                  const CommandArguments& args);
int PortsCommand(const CliContext& context, const DisplayEnvironment& environment,
                 const CommandArguments& args);

} // namespace dz::cli
