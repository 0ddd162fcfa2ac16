// doctor: every check of what keeps a port from reaching a display, one line each.

#include "cli/command_table.h"
#include "cli/display_commands.h"
#include "comm/connection_check.h"
#include "comm/network_port.h"
#include "comm/port_scan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace dz::cli {

namespace {

using Json = nlohmann::ordered_json;

// The device `target` names among those present, else one made of the path alone.
SerialDevice DeviceOf(const std::string& target, const CheckRoots& roots) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(target, error);
  for (SerialDevice& device : ScanSerialDevices(roots.ports)) {
    if (device.path == target || (!error && device.path == real.string())) {
      return device;
    }
  }
  SerialDevice device;
  device.path = error ? target : real.string();
  device.name = std::filesystem::path{device.path}.filename().string();
  device.identity = device.path;
  return device;
}

bool AnyFailed(const std::vector<CheckLine>& lines) {
  return std::ranges::any_of(
      lines, [](const CheckLine& line) { return line.result == CheckResult::Failed; });
}

std::vector<CheckLine> PortChecks(const CliContext& context, const DisplayEnvironment& environment,
                                  const DisplayPort& port) {
  const CheckRoots roots;
  std::vector<CheckLine> lines;
  if (IsNetworkPortName(port.target)) {
    std::string error;
    if (const std::optional<NetworkPort> address = ParseNetworkPort(port.target, error)) {
      lines = CheckNetworkPort(*address, environment.ticks);
    }
  } else {
    lines.push_back(CheckModemManager(roots));
    const std::vector<CheckLine> device =
        CheckSerialDevice(DeviceOf(port.target, roots), roots, ThisUser());
    lines.insert(lines.end(), device.begin(), device.end());
  }
  // The port itself only once nothing on the way has failed: its open would only repeat why.
  if (!AnyFailed(lines)) {
    const std::vector<CheckLine> over =
        CheckLineAndDisplay(port, context.ui, context.catalog, environment.ticks);
    lines.insert(lines.end(), over.begin(), over.end());
  }
  return lines;
}

std::vector<CheckLine> SystemChecks() {
  const CheckRoots roots;
  const CheckUser user = ThisUser();
  std::vector<CheckLine> lines{CheckModemManager(roots)};
  for (const SerialDevice& device : ScanSerialDevices(roots.ports)) {
    const std::vector<CheckLine> checks = CheckSerialDevice(device, roots, user);
    lines.insert(lines.end(), checks.begin(), checks.end());
  }
  return lines;
}

void Report(std::ostream& out, const std::vector<CheckLine>& lines, bool json) {
  if (json) {
    Json checks = Json::array();
    for (const CheckLine& line : lines) {
      checks.push_back({{"check", line.name},
                        {"result", ResultWord(line.result)},
                        {"detail", line.detail},
                        {"advice", line.advice}});
    }
    out << Json{{"command", "doctor"},
                {"result", AnyFailed(lines) ? "failed" : "ok"},
                {"checks", checks}}
               .dump(-1, ' ', false, Json::error_handler_t::replace)
        << '\n';
    return;
  }
  for (const CheckLine& line : lines) {
    const std::string_view word = ResultWord(line.result);
    out << word << std::string(8 - word.size(), ' ') << line.name << ": " << line.detail << '\n';
    if (!line.advice.empty()) {
      out << "        what to do: " << line.advice << '\n';
    }
  }
}

} // namespace

int DoctorCommand(const CliContext& context, const DisplayEnvironment& environment,
                  const CommandArguments& args) {
  std::vector<CheckLine> lines;
  if (args.ports.empty()) {
    lines = SystemChecks();
  } else {
    int exitCode = kExitFailure;
    const std::optional<DisplayPort> port = ChoosePort(context, args.ports.front(), exitCode);
    if (!port) {
      return exitCode;
    }
    lines = PortChecks(context, environment, *port);
  }
  Report(context.out, lines, context.json);
  return AnyFailed(lines) ? kExitFailure : kExitSuccess;
}

} // namespace dz::cli
