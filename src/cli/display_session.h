#pragma once

// One display command's talk with the display: the port chosen on the command line and
// the console protocol object on it. Used by the display commands only.

#include "cli/console_vek7x.h"
#include "cli/display_commands.h"
#include "cli/progress_bar.h"

#include <filesystem>
#include <string>

namespace dz::cli {

// The port a command talks through: a COM number, or a device path given as it stands.
struct PortChoice {
  int index = 0;      // 0 = COM1; for a device path the messages still count from it
  std::string device; // the device COMn stood for when PORT was read, or the path given
};

class DisplaySession {
public:
  DisplaySession(const CliContext& context, const DisplayEnvironment& environment,
                 const PortChoice& port, TTdTexts& texts);
  ConsoleVek7x& Protocol() { return m_protocol; }

private:
  ProgressBar m_progress;
  ConsoleVek7x m_protocol;
};

int RunWrite(const CliContext& context, const DisplayEnvironment& environment,
             const PortChoice& port, const std::filesystem::path& fileName);
int RunRead(const CliContext& context, const DisplayEnvironment& environment,
            const PortChoice& port, const std::filesystem::path& fileName);
// Reads the display into a collection of its own and prints one line per difference
// from FILE on the output; the protocol's information lines go to the error stream so
// that the output is the report alone.
int RunVerify(const CliContext& context, const DisplayEnvironment& environment,
              const PortChoice& port, const std::filesystem::path& fileName);
int RunDetect(const CliContext& context, const DisplayEnvironment& environment,
              const PortChoice& port);
int RunClock(const CliContext& context, const DisplayEnvironment& environment,
             const PortChoice& port, bool set);

} // namespace dz::cli
