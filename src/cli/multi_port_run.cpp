/*
 * Runs one job on many ports and folds their outcomes into one exit code. The calling thread
 * resolves the names one by one, refuses the run if two lead to one device, then starts a thread
 * for each port that resolved. Each thread writes into its own PortRun and sends its lines and
 * progress through the shared board. Once all are joined, the calling thread reads the results and
 * reports them in the order the ports were given, not the order they ended in.
 */
#include "cli/multi_port_run.h"

#include "cli/port_board.h"
#include "cli/port_result.h"
#include "cli/result_report.h"
#include "cli/terminal_ui.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <chrono>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

namespace dz::cli {

namespace {

// The terminal's rows on standard error; 0 when it does not say.
std::size_t ErrorRows() {
#ifdef _WIN32
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) == 0) {
    return 0;
  }
  // Bottom and Top both lie inside the window: rows 0 to 29 give 29 - 0 + 1 = 30.
  return static_cast<std::size_t>(info.srWindow.Bottom - info.srWindow.Top + 1);
#else
  winsize size{};
  return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
#endif
}

// What one port's thread owns: its streams, its message services and what came of it.
struct PortRun {
  // The order of the fields matters: the buffers are built before the streams that point at them,
  // and noInput and err before ui, which is handed both. The runs are held by unique_ptr, so a
  // growing vector moves the pointers and not the streams.
  PortRun(PortBoard& board, std::size_t row, const NationalStringList& catalog)
      : outBuffer(board, row, false), errBuffer(board, row, true), out(&outBuffer), err(&errBuffer),
        ui(noInput, err, false, catalog), progress(board, row) {}

  PortLineBuffer outBuffer;
  PortLineBuffer errBuffer;
  std::ostream out;
  std::ostream err;
  std::istringstream noInput; // questions get the answer of a closed box
  TerminalUi ui;
  PortProgress progress;
  std::optional<DisplayPort> port;
  std::string unresolved; // why the port's name led to no port
  int exitCode = kExitFailure;
  PortResult result;
  std::chrono::system_clock::time_point start;
  std::chrono::duration<double> duration{};
};

// The port's result on the output and in the record; false when the record failed.
bool ReportPort(const CliContext& context, std::string_view name, PortRun& run) {
  PortResult& result = run.result;
  result.command = std::string{context.command};
  result.port = name;
  result.device = run.port ? run.port->target : std::string{};
  result.exitCode = run.exitCode;
  // Differences are a result and no error, so they carry no message. A port that never resolved
  // ran no job, and its reason comes from the resolver instead of the error stream.
  if (run.exitCode != kExitSuccess && run.exitCode != kExitDifferences) {
    result.message = run.port ? run.errBuffer.FirstLine() : run.unresolved;
  }
  ReportPortResult(context.out, result, context.json);
  if (context.record.empty()) {
    return true;
  }
  const std::string failure =
      RecordResult(context.record, result, run.start, run.duration, context.reason);
  if (!failure.empty()) {
    context.err << "dizazuz-cli: " << name << ": the transfer record " << failure << '\n';
  }
  return failure.empty();
}

// A failure outranks differences wherever it stands: success, differences, failure give failure,
// while success, differences, success give differences.
int Overall(const std::vector<std::unique_ptr<PortRun>>& runs) {
  int overall = kExitSuccess;
  for (const auto& run : runs) {
    if (run->exitCode != kExitSuccess && run->exitCode != kExitDifferences) {
      return kExitFailure;
    }
    if (run->exitCode == kExitDifferences) {
      overall = kExitDifferences;
    }
  }
  return overall;
}

bool RefusesSameDevice(const CliContext& context,
                       const std::vector<std::unique_ptr<PortRun>>& runs) {
  std::vector<DisplayPort> resolved;
  for (const auto& run : runs) {
    if (run->port) {
      resolved.push_back(*run->port);
    }
  }
  // The indexes found are into `resolved`, which leaves out the ports that did not resolve, and so
  // must not be used on `runs`.
  const auto same = FindSameDevice(resolved);
  if (!same) {
    return false;
  }
  const std::string why =
      resolved[same->first].name + " and " + resolved[same->second].name + " are the same port";
  context.err << "dizazuz-cli: " << why << '\n';
  if (context.json) {
    context.out << ErrorJson("usage", why) << std::flush;
  }
  return true;
}

} // namespace

int RunOnPorts(const CliContext& context, const DisplayEnvironment& environment,
               const std::vector<std::string>& ports, const PortResolver& resolve,
               const PortJob& job, const std::vector<std::string>& displays) {
  if (ports.empty()) {
    context.err << "dizazuz-cli: no ports found; \"dizazuz-cli ports\" lists the ports there are\n";
    return kExitFailure;
  }
  // Every name is resolved before any port opens: a name that cannot be used at all is a
  // wrong command line, and no display has been touched yet.
  std::vector<std::unique_ptr<PortRun>> runs;
  PortBoard board{context.out,
                  context.err,
                  environment.progressBar,
                  ports,
                  std::chrono::steady_clock::now,
                  environment.progressBar ? ErrorRows() : 0};
  for (std::size_t row = 0; row < ports.size(); ++row) {
    auto run = std::make_unique<PortRun>(board, row, context.catalog);
    run->start = std::chrono::system_clock::now();
    // Both of the resolver's streams are caught, since only its exit code tells whether the words
    // end the whole run or belong to one port's result.
    std::ostringstream said;
    const CliContext resolving{run->ui, context.catalog, said, said, context.dropExtraTexts};
    int exitCode = kExitFailure;
    run->port = resolve(resolving, ports[row], exitCode);
    std::string why = said.str();
    // Keeps the first line, or the whole text when it has no line end. With the lead cut off
    // below, "dizazuz-cli: no such port\nmore" becomes "no such port".
    why = why.substr(0, why.find('\n'));
    constexpr std::string_view kPrefix = "dizazuz-cli: ";
    why = why.starts_with(kPrefix) ? why.substr(kPrefix.size()) : why;
    if (!run->port && exitCode == kExitUsage) {
      context.err << said.str();
      if (context.json) {
        context.out << ErrorJson("usage", why) << std::flush;
      }
      return kExitUsage;
    }
    // Any failure but a usage error is this port's alone: its row stays, with the kExitFailure it
    // was built with, and the other ports still run.
    if (!run->port) {
      run->unresolved = why;
    }
    runs.push_back(std::move(run));
  }
  if (RefusesSameDevice(context, runs)) {
    return kExitUsage;
  }
  {
    std::vector<std::jthread> threads;
    for (const auto& run : runs) {
      if (!run->port) {
        continue;
      }
      // `runs` no longer grows and outlives the threads, so the reference to this port's run holds
      // until its thread is joined.
      threads.emplace_back([&context, &environment, &job, &run = *run] {
        CliContext own{run.ui, context.catalog, run.out, run.err, context.dropExtraTexts};
        own.result = &run.result;
        own.command = context.command;
        own.notesSaidSoFar = [&run] { run.errBuffer.ForgetFirst(); };
        const DisplayEnvironment ownEnvironment{
            environment.ticks, environment.stopRequested, false, &run.progress,
            environment.lines, environment.trace,         true};
        // Set again here, so that the recorded start and duration leave out the resolving. The
        // duration comes from the steady clock, which a change of the system time does not bend.
        run.start = std::chrono::system_clock::now();
        const auto started = std::chrono::steady_clock::now();
        run.exitCode = job(own, ownEnvironment, *run.port);
        run.duration = std::chrono::steady_clock::now() - started;
        run.out.flush();
      });
    }
  } // every thread joined
  board.Finish();
  int overall = Overall(runs);
  for (std::size_t row = 0; row < runs.size(); ++row) {
    if (row < displays.size()) {
      runs[row]->result.display = displays[row];
    }
    // ReportPort stands first in the condition, so that a port is reported even when the run has
    // already failed.
    if (!ReportPort(context, ports[row], *runs[row]) && overall == kExitSuccess) {
      overall = kExitFailure;
    }
  }
  // A result nobody could read is no success, as for one port.
  if (!context.out.flush()) {
    context.err << "dizazuz-cli: the output could not be written\n";
    overall = kExitFailure;
  }
  return overall;
}

} // namespace dz::cli
