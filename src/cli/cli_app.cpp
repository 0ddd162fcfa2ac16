#include "cli/cli_app.h"

#include "cli/cli_context.h"
#include "cli/command_table.h"
#include "cli/display_commands.h"
#include "cli/terminal_ui.h"
#include "dizazuz_version.h"
#include "language/default_language.h"
#include "language/national_strings.h"

#include <optional>
#include <ostream>

namespace dz::cli {
namespace {

struct CommandLine {
  std::optional<std::string> language;
  std::string command;
  std::span<const std::string> args;
};

// The options before the command; nothing when the line is wrong or asked for help.
std::optional<CommandLine> Parse(std::span<const std::string> args, std::ostream& out,
                                 std::ostream& err, int& exitCode) {
  CommandLine line;
  std::size_t i = 0;
  for (; i < args.size() && args[i].starts_with("-"); ++i) {
    const std::string& option = args[i];
    if (option == "--help" || option == "-h") {
      out << UsageText();
      exitCode = kExitSuccess;
      return std::nullopt;
    }
    if (option == "--version") {
      out << "dizazuz-cli " << kProgramVersion << '\n';
      exitCode = kExitSuccess;
      return std::nullopt;
    }
    if (option == "--language" && i + 1 < args.size()) {
      line.language = args[++i];
    } else if (option.starts_with("--language=")) {
      line.language = option.substr(std::string_view{"--language="}.size());
    } else {
      exitCode = UsageError(err, option == "--language" ? "--language needs a NAME"
                                                        : "unknown option " + option);
      return std::nullopt;
    }
  }
  if (i == args.size()) {
    exitCode = UsageError(err, "no COMMAND given");
    return std::nullopt;
  }
  line.command = args[i];
  line.args = args.subspan(i + 1);
  return line;
}

} // namespace

std::string_view CliUsage() {
  return UsageText();
}

int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out,
           std::ostream& err, bool interactive) {
  int exitCode = kExitSuccess;
  std::optional<CommandLine> line = Parse(args, out, err, exitCode);
  if (!line) {
    return exitCode;
  }
  const CommandEntry* entry = FindCommand(line->command);
  if (entry == nullptr) {
    return UsageError(err, "unknown command " + line->command);
  }
  CommandArguments commandArgs;
  if (const std::optional<std::string> problem =
          ParseCommandArguments(*entry, line->args, commandArgs)) {
    return UsageError(err, *problem);
  }
  // One run, one language: the catalog lives as long as the command.
  NationalStringList catalog;
  TerminalUi ui{in, err, interactive, catalog};
  if (!CreateNationalStrings(catalog, line->language.value_or(DefaultLanguage()), ui)) {
    return kExitFailure;
  }
  const CliContext context{ui, catalog, out, err, commandArgs.dropExtraTexts};
  return RunCommand(context, *entry, commandArgs);
}

} // namespace dz::cli
