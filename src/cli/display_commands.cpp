#include "cli/display_commands.h"

#include "cli/command_table.h"
#include "cli/display_session.h"
#include "cli/first_error_line.h"
#include "cli/interrupt_flag.h"
#include "cli/multi_port_run.h"
#include "cli/port_result.h"
#include "cli/result_report.h"
#include "cli/text_commands.h"
#include "comm/com_port.h"
#include "comm/display_port.h"
#include "comm/network_port.h"
#include "comm/network_port_list.h"
#include "comm/port_names.h"
#include "comm/trace_file.h"
#include "common/quoted_input.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/tick_source.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <ostream>

namespace dz::cli {

namespace {

// The URL of the network port the user keeps under `name` (Preferences).
std::optional<std::string> StoredNetworkPort(std::string_view name) {
  try {
    for (const NetworkPortEntry& port : ReadNetworkPorts(TnRegistry())) {
      if (port.name == name) {
        return port.url;
      }
    }
  } catch (const SettingsError&) {
    // An unreadable store holds no names to find.
  }
  return std::nullopt;
}

// ChoosePort with the TLS options given on the command line added to each TLS port's own.
// A plain port named with them is refused: the user meant the line to be private.
PortResolver TlsPortChooser(const TlsSettings& tls) {
  return [tls](const CliContext& context, std::string_view name, int& exitCode) {
    std::optional<DisplayPort> port = ChoosePort(context, name, exitCode);
    if (!port || tls.Empty()) {
      return port;
    }
    if (!IsTlsPortName(port->target)) {
      exitCode = UsageError(context.err, "the --tls options are for ports over TLS "
                                         "(rfc2217+tls:// or socket+tls://), not " +
                                             std::string{name});
      return std::optional<DisplayPort>{};
    }
    port->target = WithTlsSettings(port->target, tls);
    return port;
  };
}

int RunPorts(const CliContext& context) {
  const std::vector<ComPortEntry> entries = ListAllPorts();
  if (entries.empty()) {
    context.err << "dizazuz-cli: no serial ports found\n";
  }
  // Columns: the name, the device, what the adapter says it is, its stable by-id name, its
  // socket's by-path name; empty columns at the end are left off.
  for (const ComPortEntry& entry : entries) {
    if (context.json) {
      context.out << PortJson(entry) << '\n';
      continue;
    }
    std::vector<std::string> columns{entry.name, entry.device.empty() ? "-" : entry.device,
                                     entry.adapter, entry.byId, entry.byPath};
    for (std::size_t i = 2; i + 1 < columns.size(); ++i) {
      if (columns[i].empty() && !entry.byPath.empty()) {
        // The by-path name keeps its column. Appended, not assigned: GCC 12 at -O3 misreads
        // the assignment of a literal here as an overlapping copy (-Wrestrict).
        columns[i].push_back('-');
      }
    }
    while (columns.back().empty()) {
      columns.pop_back();
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      context.out << (i == 0 ? "" : "\t") << columns[i];
    }
    context.out << '\n';
  }
  return kExitSuccess;
}

// Every port "ports" lists: a local one by its socket's name, else its device, so that it
// cannot become another when COM numbers move while the run starts; a network port by
// its name.
std::vector<std::string> AllPortNames() {
  std::vector<std::string> names;
  for (const ComPortEntry& entry : ListAllPorts()) {
    if (entry.device.empty()) {
      continue; // the numbers between present ones stand for nothing
    }
    if (entry.identity.starts_with("net:")) {
      names.push_back(entry.name);
    } else {
      names.push_back(entry.byPath.empty() ? entry.device : entry.byPath);
    }
  }
  return names;
}

// The command's one port and `run` on it, then its result on the output and in the
// record; the several ports each on a thread of its own.
int OnPorts(const CliContext& context, const DisplayEnvironment& environment,
            const CommandArguments& args, const PortJob& run) {
  if (args.allPorts || args.ports.size() > 1) {
    return RunOnPorts(context, environment, args.allPorts ? AllPortNames() : args.ports,
                      TlsPortChooser(args.tls), run);
  }
  // Where the tool keeps no first error line (a test's own streams), one is kept here.
  std::optional<FirstErrorLine> ownLines;
  std::optional<std::ostream> ownErr;
  FirstErrorLine* errors = context.errors;
  std::ostream* err = &context.err;
  if (errors == nullptr) {
    errors = &ownLines.emplace(context.err);
    err = &ownErr.emplace(errors);
  }
  PortResult result{.command = std::string{context.command}, .port = args.ports.front()};
  const auto start = std::chrono::system_clock::now();
  const auto started = std::chrono::steady_clock::now();
  int exitCode = kExitFailure;
  const std::optional<DisplayPort> port =
      TlsPortChooser(args.tls)(context, args.ports.front(), exitCode);
  if (!port && exitCode == kExitUsage) {
    if (context.json) {
      context.out << ErrorJson("usage", errors->First()) << std::flush;
    }
    return exitCode;
  }
  if (port) {
    result.device = port->target;
    CliContext own{context.ui, context.catalog, errors->Target(), *err, context.dropExtraTexts};
    own.result = &result;
    own.command = context.command;
    own.notesSaidSoFar = [errors] { errors->ForgetFirst(); };
    exitCode = run(own, environment, *port);
  }
  result.exitCode = exitCode;
  if (exitCode != kExitSuccess && exitCode != kExitDifferences) {
    result.message = errors->First();
  }
  ReportResult(context.out, result, context.json);
  if (!context.out) {
    context.err << "dizazuz-cli: the output could not be written\n";
    exitCode = kExitFailure;
  }
  if (!context.record.empty()) {
    const std::string failure = RecordResult(
        context.record, result, start, std::chrono::steady_clock::now() - started, context.reason);
    if (!failure.empty()) {
      context.err << "dizazuz-cli: the transfer record " << failure << '\n';
      return exitCode == kExitSuccess ? kExitFailure : exitCode;
    }
  }
  return exitCode;
}

// A refused file still gives every port its result and its record line: failed, and why,
// with the display never contacted.
PortJob UnlessRefused(bool refused, PortJob job) {
  if (!refused) {
    return job;
  }
  return [](const CliContext& c, const DisplayEnvironment& /*e*/, const DisplayPort& /*p*/) {
    c.err << "dizazuz-cli: " << c.catalog.Lookup("sUndisplayableRefused") << '\n';
    return kExitFailure;
  };
}

// Runs `entry`, with the protocol trace that --trace asks for. A trace that cannot be
// written is said once and the command runs on without it.
int RunEntry(const CliContext& context, const DisplayEnvironment& environment,
             const CommandEntry& entry, const CommandArguments& args) {
  if (args.trace.empty()) {
    return entry.run(context, environment, args);
  }
  TraceFile trace{args.trace};
  bool said = false;
  if (std::string problem = trace.Problem(); !problem.empty()) {
    context.err << "dizazuz-cli: " << problem << '\n';
    said = true;
  }
  DisplayEnvironment traced = environment;
  traced.trace = &trace;
  const int exitCode = entry.run(context, traced, args);
  if (std::string problem = trace.Problem(); !problem.empty() && !said) {
    context.err << "dizazuz-cli: " << problem << '\n';
  }
  return exitCode;
}

} // namespace

std::optional<DisplayPort> ChoosePort(const CliContext& context, std::string_view port,
                                      int& exitCode) {
  if (const std::optional<int> number = ComNumberOf(port)) {
    // Resolved once: the device named now is the one opened, whatever is plugged meanwhile.
    std::optional<std::string> device = ComPortNames().DeviceOf(*number);
    if (!device) {
      context.err << "dizazuz-cli: no serial device is present as " << UpperCaseAscii(port)
                  << "; \"dizazuz-cli ports\" lists the ports there are\n";
      exitCode = kExitFailure;
      return std::nullopt;
    }
    return DisplayPort{std::string{port}, std::move(*device)};
  }
  if (IsNetworkPortName(port)) {
    std::string error;
    if (!ParseNetworkPort(port, error)) {
      exitCode = UsageError(context.err, QuotedInput(port) + ": " + error);
      return std::nullopt;
    }
    return DisplayPort{std::string{port}, std::string{port}};
  }
  if (std::optional<std::string> url = StoredNetworkPort(port)) {
    return DisplayPort{std::string{port}, std::move(*url)};
  }
  if (port.find('/') == std::string_view::npos) {
    // A bare name of /dev, /dev/serial/by-id or /dev/serial/by-path.
    if (std::optional<std::string> device = ComPortNames().Resolve(port)) {
      return DisplayPort{std::string{port}, std::move(*device)};
    }
    exitCode = UsageError(
        context.err, "PORT must be COM1 to COM" + std::to_string(TComPort::kMaxPorts) +
                         ", a device path, a name in /dev/serial/by-id or by-path, "
                         "rfc2217://HOST:PORT, socket://HOST:PORT or the name of a network port "
                         "kept in Preferences, not " +
                         QuotedInput(port));
    return std::nullopt;
  }
  return DisplayPort{std::string{port}, std::string{port}};
}

int RunCommand(const CliContext& context, const CommandEntry& entry, const CommandArguments& args,
               const PortWiring& wiring) {
  const bool several = args.allPorts || args.ports.size() > 1;
  std::optional<InterruptFlag> interrupt;
  const std::atomic<bool> never{false};
  if (entry.stoppable || several) {
    interrupt.emplace();
  }
  const DisplayEnvironment environment{
      .ticks = wiring.ticks,
      .stopRequested = interrupt ? interrupt->Raised() : never,
      .progressBar = wiring.errorsOnTerminal.value_or(::isatty(STDERR_FILENO) == 1),
      .lines = wiring.lines};
  CliContext named = context;
  named.command = entry.name;
  return RunEntry(named, environment, entry, args);
}

int RunDisplayCommand(const CliContext& context, const DisplayEnvironment& environment,
                      std::string_view command, std::span<const std::string> args) {
  const CommandEntry* entry = FindCommand(command);
  if (entry == nullptr) {
    return UsageError(context.err, "unknown command " + std::string{command});
  }
  CommandArguments parsed;
  if (const std::optional<std::string> problem = ParseCommandArguments(*entry, args, parsed)) {
    return UsageError(context.err, *problem);
  }
  CliContext withOptions = context;
  withOptions.dropExtraTexts = context.dropExtraTexts || parsed.dropExtraTexts;
  withOptions.command = entry->name;
  withOptions.json = context.json || parsed.json;
  if (!parsed.record.empty()) {
    withOptions.record = parsed.record;
  }
  if (!parsed.reason.empty()) {
    withOptions.reason = parsed.reason;
  }
  return RunEntry(withOptions, environment, *entry, parsed);
}

int WriteCommand(const CliContext& context, const DisplayEnvironment& environment,
                 const CommandArguments& args) {
  const LoadedTexts file = LoadTextsOnce(args.files[0], context.catalog);
  const bool refused = !args.allowUndisplayable && RefusesUndisplayable(context, file);
  const WriteOptions options{.changedOnly = args.changedOnly, .backup = args.backup};
  return OnPorts(
      context, environment, args,
      UnlessRefused(refused, [&file, options](const CliContext& c, const DisplayEnvironment& e,
                                              const DisplayPort& p) {
        return RunWrite(c, e, p, file, options);
      }));
}

int ReadCommand(const CliContext& context, const DisplayEnvironment& environment,
                const CommandArguments& args) {
  const std::filesystem::path file = args.files[0];
  return OnPorts(context, environment, args,
                 [file](const CliContext& c, const DisplayEnvironment& e, const DisplayPort& p) {
                   return RunRead(c, e, p, file);
                 });
}

int VerifyCommand(const CliContext& context, const DisplayEnvironment& environment,
                  const CommandArguments& args) {
  const LoadedTexts file = LoadTextsOnce(args.files[0], context.catalog);
  const bool refused = !args.allowUndisplayable && RefusesUndisplayable(context, file);
  return OnPorts(
      context, environment, args,
      UnlessRefused(refused, [&file](const CliContext& c, const DisplayEnvironment& e,
                                     const DisplayPort& p) { return RunVerify(c, e, p, file); }));
}

int DetectCommand(const CliContext& context, const DisplayEnvironment& environment,
                  const CommandArguments& args) {
  return OnPorts(context, environment, args, RunDetect);
}

int ClockCommand(const CliContext& context, const DisplayEnvironment& environment,
                 const CommandArguments& args) {
  const bool set = args.set;
  return OnPorts(context, environment, args,
                 [set](const CliContext& c, const DisplayEnvironment& e, const DisplayPort& p) {
                   return RunClock(c, e, p, set);
                 });
}

int PortsCommand(const CliContext& context, const DisplayEnvironment& /*environment*/,
                 const CommandArguments& /*args*/) {
  return RunPorts(context);
}

} // namespace dz::cli
