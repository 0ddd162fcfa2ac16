#include "cli/display_commands.h"

#include "cli/cli_app.h"
#include "cli/display_session.h"
#include "cli/interrupt_flag.h"
#include "comm/com_port.h"
#include "comm/network_port.h"
#include "comm/network_port_list.h"
#include "comm/port_names.h"
#include "common/strings.h"
#include "platform/tick_source.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <optional>
#include <ostream>

namespace dz::cli {

namespace {

struct DisplayArguments {
  std::optional<std::string> file;
  std::optional<std::string> port;
  bool set = false;
};

// What a command takes besides --port, which all but "ports" need.
struct CommandShape {
  std::string_view name;
  bool takesFile;
  bool takesSet;
};

constexpr std::array<CommandShape, 6> kCommands{{
    {"write", true, false},
    {"read", true, false},
    {"verify", true, false},
    {"detect", false, false},
    {"clock", false, true},
    {"ports", false, false},
}};

const CommandShape* ShapeOf(std::string_view command) {
  for (const CommandShape& shape : kCommands) {
    if (shape.name == command) {
      return &shape;
    }
  }
  return nullptr;
}

int UsageError(const CliContext& context, std::string_view reason) {
  context.err << "dizazuz-cli: " << reason << '\n' << CliUsage();
  return kExitUsage;
}

// The arguments after the command; the reason when they cannot be used.
std::optional<std::string> Parse(const CommandShape& shape, std::span<const std::string> args,
                                 DisplayArguments& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--port" && i + 1 < args.size()) {
      parsed.port = args[++i];
    } else if (arg.starts_with("--port=")) {
      parsed.port = arg.substr(std::string_view{"--port="}.size());
    } else if (arg == "--set" && shape.takesSet) {
      parsed.set = true;
    } else if (arg.starts_with("-")) {
      return arg == "--port" ? "--port needs a PORT"
                             : "unknown option " + arg + " for " + std::string{shape.name};
    } else if (shape.takesFile && !parsed.file) {
      parsed.file = arg;
    } else {
      return "unexpected argument " + arg + " for " + std::string{shape.name};
    }
  }
  if (shape.takesFile && !parsed.file) {
    return std::string{shape.name} + " needs a FILE";
  }
  if (shape.name != "ports" && !parsed.port) {
    return std::string{shape.name} + " needs --port PORT";
  }
  return std::nullopt;
}

// "COMn" in any letter case gives n; anything else nothing.
std::optional<int> ComNumber(std::string_view port) {
  if (port.size() < 4 || UpperCaseAscii(port.substr(0, 3)) != "COM") {
    return std::nullopt;
  }
  int number = 0;
  const auto digits = port.substr(3);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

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

// The port of PORT, or the exit code of the message given instead.
std::optional<PortChoice> ChoosePort(const CliContext& context, std::string_view port,
                                     int& exitCode) {
  if (const std::optional<int> number = ComNumber(port)) {
    if (*number < 1 || *number > TComPort::kMaxPorts) {
      exitCode =
          UsageError(context, "PORT must be COM1 to COM" + std::to_string(TComPort::kMaxPorts));
      return std::nullopt;
    }
    // Resolved once: the device named now is the one opened, whatever is plugged meanwhile.
    std::optional<std::string> device = ComPortNames().DeviceOf(*number);
    if (!device) {
      context.err << "dizazuz-cli: no serial device is present as " << UpperCaseAscii(port)
                  << "; \"dizazuz-cli ports\" lists the ports there are\n";
      exitCode = kExitFailure;
      return std::nullopt;
    }
    return PortChoice{*number - 1, std::move(*device)};
  }
  if (IsNetworkPortName(port)) {
    std::string error;
    if (!ParseNetworkPort(port, error)) {
      exitCode = UsageError(context, std::string{port} + ": " + error);
      return std::nullopt;
    }
    return PortChoice{0, std::string{port}};
  }
  if (std::optional<std::string> url = StoredNetworkPort(port)) {
    return PortChoice{0, std::move(*url)};
  }
  if (port.find('/') == std::string_view::npos) {
    // A bare name of /dev or /dev/serial/by-id.
    if (std::optional<std::string> device = ComPortNames().Resolve(port)) {
      return PortChoice{0, std::move(*device)};
    }
    exitCode =
        UsageError(context, "PORT must be COMn, a device path, a name in /dev/serial/by-id, "
                            "rfc2217://HOST:PORT, socket://HOST:PORT or the name of a network port "
                            "kept in Preferences, not " +
                                std::string{port});
    return std::nullopt;
  }
  return PortChoice{0, std::string{port}};
}

int RunPorts(const CliContext& context) {
  const std::vector<ComPortEntry> entries = ListAllPorts();
  if (entries.empty()) {
    context.err << "dizazuz-cli: no serial ports found\n";
  }
  // Columns: the name, the device, what the adapter says it is, its stable by-id name;
  // empty columns at the end are left off.
  for (const ComPortEntry& entry : entries) {
    std::vector<std::string> columns{entry.name, entry.device.empty() ? "-" : entry.device,
                                     entry.adapter, entry.byId};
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

} // namespace

bool IsDisplayCommand(std::string_view command) {
  return ShapeOf(command) != nullptr;
}

int RunDisplayCommand(const CliContext& context, std::string_view command,
                      std::span<const std::string> args) {
  const bool transfer = command == "write" || command == "read" || command == "verify";
  std::optional<InterruptFlag> interrupt;
  const std::atomic<bool> never{false};
  if (transfer) {
    interrupt.emplace();
  }
  const DisplayEnvironment environment{SystemTicks(), interrupt ? interrupt->Raised() : never,
                                       ::isatty(STDERR_FILENO) == 1};
  return RunDisplayCommand(context, environment, command, args);
}

int RunDisplayCommand(const CliContext& context, const DisplayEnvironment& environment,
                      std::string_view command, std::span<const std::string> args) {
  const CommandShape* shape = ShapeOf(command);
  if (shape == nullptr) {
    return UsageError(context, "unknown command " + std::string{command});
  }
  DisplayArguments parsed;
  if (const std::optional<std::string> problem = Parse(*shape, args, parsed)) {
    return UsageError(context, *problem);
  }
  if (command == "ports") {
    return RunPorts(context);
  }
  int exitCode = kExitFailure;
  const std::optional<PortChoice> port = ChoosePort(context, *parsed.port, exitCode);
  if (!port) {
    return exitCode;
  }
  if (command == "write") {
    return RunWrite(context, environment, *port, *parsed.file);
  }
  if (command == "read") {
    return RunRead(context, environment, *port, *parsed.file);
  }
  if (command == "verify") {
    return RunVerify(context, environment, *port, *parsed.file);
  }
  if (command == "detect") {
    return RunDetect(context, environment, *port);
  }
  return RunClock(context, environment, *port, parsed.set);
}

} // namespace dz::cli
