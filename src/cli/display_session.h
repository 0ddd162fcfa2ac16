#pragma once

// The display commands' jobs: the port chosen on the command line, named as the user gave
// it and holding the device or URL it stood for then, and the display job on it, whose
// events the console shows. Used by the display commands only.

#include "cli/console_events.h"
#include "cli/display_commands.h"
#include "cli/loaded_texts.h"
#include "cli/progress_bar.h"
#include "comm/display_port.h"
#include "comm/protocol_trace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
                const ClockTime& time = {},
                std::function<bool(const TextsContent&)> beforeWriting = {});

private:
  const CliContext& m_context;
  const DisplayEnvironment& m_environment;
  DisplayPort m_port;
  ProgressBar m_progress;
  ConsoleEvents m_events;
  NotingUi m_ui; // the job's questions and messages, noted for the record
  std::optional<ProtocolTrace> m_trace;
};

// How a write goes: whole, or only what differs; and where what the display held is kept.
struct WriteOptions {
  bool changedOnly = false;
  std::filesystem::path backup{};              // empty: no backup
  std::optional<std::uint8_t> expectedModel{}; // changed only: refuse a display of another
};

// Writes FILE (read before the ports start); with `changedOnly` reads the display whole first and
// writes only what differs, and the result lists the differences and how many texts were written.
// With a backup folder, what the display held is saved there before anything is written (a whole
// write reads the display first for it).
int RunWrite(const CliContext& context, const DisplayEnvironment& environment,
             const DisplayPort& port, const LoadedTexts& file, const WriteOptions& options = {});
int RunRead(const CliContext& context, const DisplayEnvironment& environment,
            const DisplayPort& port, const std::filesystem::path& fileName);
// Reads the display into a collection of its own and prints one line per difference
// from FILE on the output; the protocol's information lines go to the error stream so
// that the output is the report alone.
// `expectedModel`, when given, is the model the display must be; another counts as a
// difference of the model.
int RunVerify(const CliContext& context, const DisplayEnvironment& environment,
              const DisplayPort& port, const LoadedTexts& file,
              std::optional<std::uint8_t> expectedModel = std::nullopt);
int RunDetect(const CliContext& context, const DisplayEnvironment& environment,
              const DisplayPort& port);
int RunClock(const CliContext& context, const DisplayEnvironment& environment,
             const DisplayPort& port, bool set);

} // namespace dz::cli
