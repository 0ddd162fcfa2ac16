#pragma once

// The commands that talk to a display over a serial port: write, read, detect, clock and
// ports. Each gets the arguments that follow its name and returns the tool's exit code.

#include "cli/cli_context.h"

#include <span>
#include <string>
#include <string_view>

namespace dz {

// Whether `command` names one of the commands below.
bool IsDisplayCommand(std::string_view command);

// Runs display command `command`; a wrong argument list gives kExitUsage.
int RunDisplayCommand(const CliContext& context, std::string_view command,
                      std::span<const std::string> args);

} // namespace dz
