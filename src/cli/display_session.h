#pragma once

// The display commands' jobs: the port chosen on the command line, named as the user gave
// it and holding the device or URL it stood for then, and the display job on it, whose
// events the console shows. Used by the display commands only.

#include "cli/console_events.h"
#include "cli/display_commands.h"
#include "cli/progress_bar.h"
#include "comm/display_port.h"

#include <filesystem>
#include <string>

#include "comm/noting_ui.h"

namespace dz::cli {

// The console's side of one display job on the port: its bar and its events.
class DisplaySession {
public:
  DisplaySession(const CliContext& context, const DisplayEnvironment& environment,
                 DisplayPort port);
  // Runs `kind` on `texts` (see RunDisplayJob).
  JobResult Run(JobKind kind, TTdTexts& texts, TTdTexts* display = nullptr,
                const ClockTime& time = {});

private:
  const CliContext& m_context;
  const DisplayEnvironment& m_environment;
  DisplayPort m_port;
  ProgressBar m_progress;
  ConsoleEvents m_events;
  NotingUi m_ui; // the job's questions and messages, noted for the record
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
