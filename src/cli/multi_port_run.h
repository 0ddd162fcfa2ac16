#pragma once

// One display command on several ports at once: each port on a thread of its own, with
// its own port object, texts, message services and output streams, so that nothing
// mutable is shared but the stop request and the board the lines and bars go to. A
// failing port never stops the others; the stop request stops them all. The run ends
// with one summary line per port on the output.

#include "cli/display_commands.h"
#include "cli/display_session.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz::cli {

// Runs the command on one resolved port; returns its exit code.
using PortJob =
    std::function<int(const CliContext&, const DisplayEnvironment&, const DisplayPort&)>;
// Resolves PORT as the user named it; on failure sets the exit code, after a message.
using PortResolver =
    std::function<std::optional<DisplayPort>(const CliContext&, std::string_view, int&)>;

// Gives kExitSuccess when every port succeeded, kExitDifferences when some differ and
// none failed, kExitFailure when any failed, and kExitUsage (before any port is opened)
// when a port's name cannot be used at all or two names stand for one device: two
// threads on one device would garble each other's talk.
// `displays`, when given, names each port's display as a plant does; the summary then leads
// with that name.
int RunOnPorts(const CliContext& context, const DisplayEnvironment& environment,
               const std::vector<std::string>& ports, const PortResolver& resolve,
               const PortJob& job, const std::vector<std::string>& displays = {});

} // namespace dz::cli
