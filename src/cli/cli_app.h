#pragma once

// The command-line tool:
//   dizazuz-cli [--language NAME] COMMAND ARGS...
// Exit codes as in cli_context.h; --help prints the usage and --version the version, and
// both exit 0 without reading the settings or the catalog.

#include "cli/display_commands.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace dz::cli {

// `args` without the program name. Questions read `in` only when `interactive`. The
// display commands' ports talk through `wiring`.
int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out,
           std::ostream& err, bool interactive, const PortWiring& wiring = {});

// The usage text, one command a line.
std::string_view CliUsage();

} // namespace dz::cli
