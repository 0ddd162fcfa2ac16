// doctor: every check of what keeps a port from reaching a display, one line each.

#include "cli/command_table.h"
#include "cli/display_commands.h"
#include "comm/connection_check.h"
#include "comm/network_port.h"
#include "comm/port_scan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>

namespace dz::cli {

namespace {

using Json = nlohmann::ordered_json;

// Only a Failed line counts: any other result leaves the command a success, and so does an empty
// list.
bool AnyFailed(const std::vector<CheckLine>& lines) {
  return std::ranges::any_of(
      lines, [](const CheckLine& line) { return line.result == CheckResult::Failed; });
}

// The modem manager's line comes first, if there is one, then the lines of each device the scan
// found. With neither, the list stays empty, and Report prints nothing as text and an empty
// "checks" array as JSON.
std::vector<CheckLine> SystemChecks() {
  const CheckRoots roots;
  const CheckUser user = ThisUser();
  std::vector<CheckLine> lines;
  if (std::optional<CheckLine> modemManager = CheckModemManager(roots)) {
    lines.push_back(std::move(*modemManager));
  }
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
    // The replace handler puts U+FFFD where a text holds invalid UTF-8; the default one would
    // throw out of dump instead. The indent of -1 keeps the whole object on one line.
    out << Json{{"command", "doctor"},
                {"result", AnyFailed(lines) ? "failed" : "ok"},
                {"checks", checks}}
               .dump(-1, ' ', false, Json::error_handler_t::replace)
        << '\n';
    return;
  }
  for (const CheckLine& line : lines) {
    const std::string_view word = ResultWord(line.result);
    // Pads the word to eight columns, so a word of four letters gets four spaces. No result word
    // may be longer than eight, as the unsigned subtraction would then wrap to a huge count.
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
    CheckPort(
        *port, context.ui, context.catalog, environment.ticks,
        [&lines](const CheckLine& line) { lines.push_back(line); }, environment.lines);
  }
  Report(context.out, lines, context.json);
  return AnyFailed(lines) ? kExitFailure : kExitSuccess;
}

} // namespace dz::cli
