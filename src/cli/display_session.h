#pragma once

// One display command's talk with the display: the port chosen on the command line, named
// as the user gave it and holding the device or URL it stood for then, and the console
// protocol object on it. Used by the display commands only.

#include "cli/console_vek7x.h"
#include "cli/display_commands.h"
#include "cli/progress_bar.h"
#include "comm/display_port.h"

#include <filesystem>
#include <string>

namespace dz::cli {

class DisplaySession {
public:
  DisplaySession(const CliContext& context, const DisplayEnvironment& environment,
                 const DisplayPort& port, TTdTexts& texts);
  ConsoleVek7x& Protocol() { return m_protocol; }

private:
  ProgressBar m_progress;
  ConsoleVek7x m_protocol;
};

int RunWrite(const CliContext& context, const DisplayEnvironment& environment,
             const DisplayPort& port, const std::filesystem::path& fileName);
int RunRead(const CliContext& context, const DisplayEnvironment& environment,
            const DisplayPort& port, const std::filesystem::path& fileName);
// Reads the display into a collection of its own and prints one line per difference
// from FILE on the output; the protocol's information lines go to the error stream so
// that the output is the report alone.
int RunVerify(const CliContext& context, const DisplayEnvironment& environment,
              const DisplayPort& port, const std::filesystem::path& fileName);
int RunDetect(const CliContext& context, const DisplayEnvironment& environment,
              const DisplayPort& port);
int RunClock(const CliContext& context, const DisplayEnvironment& environment,
             const DisplayPort& port, bool set);

} // namespace dz::cli
