/*
 * Runs one command line from its words to an exit code. Options before the command are split off
 * first, then the command is looked up and its own arguments parsed, and the language is checked
 * before the catalog is opened and the command run. Each stage can end the run, so the help and
 * version answers return before any catalog is opened. Wrong command lines are reported on the
 * plain error stream, while messages from opening the catalog onwards pass through a buffer that
 * keeps the first error line.
 */
#include "cli/cli_app.h"

#include "cli/cli_context.h"
#include "cli/command_table.h"
#include "cli/display_commands.h"
#include "cli/first_error_line.h"
#include "cli/result_report.h"
#include "cli/terminal_ui.h"
#include "common/quoted_input.h"
#include "dizazuz_version.h"
#include "language/default_language.h"
#include "language/national_strings.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace dz::cli {
namespace {

// `args` is a view into the words given to RunCli, not a copy, so those must outlive this struct.
struct CommandLine {
  std::optional<std::string> language;
  std::string command;
  std::span<const std::string> args;
};

// The options before the command; nothing when the line is wrong or asked for help.
std::optional<CommandLine> Parse(std::span<const std::string> args, std::ostream& out,
                                 std::ostream& err, int& exitCode) {
  // `exitCode` is written on every path that returns nothing and left alone when a line is
  // returned.
  CommandLine line;
  std::size_t i = 0;
  // Stops at the first word without a leading dash. For `--language German verify a.txt` it ends
  // with i at 2, so the command is `verify` and its arguments are `a.txt`.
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
    // As the last word, `--language` fails this test and falls through to the final branch, which
    // asks for the NAME.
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

// A language the catalog file has no section for is a wrong command line: the message
// lists the ones it has. Nothing when `language` is there (or the file is missing, which
// opening the catalog reports).
std::optional<std::string> UnknownLanguage(const std::string& language) {
  NationalStringList probe;
  const std::filesystem::path file = DefaultCatalogPath();
  // Only a missing section counts as a wrong command line; any other status is left for the real
  // opening to report.
  if (probe.Open(language, file) != CatalogStatus::LanguageMissing) {
    return std::nullopt;
  }
  std::string known;
  // The list of names is taken from a catalog that opened, so a language likely to be there is
  // tried first, then English. If neither opens, the message ends after the unknown name.
  for (const std::string& fallback : {DefaultLanguage(), std::string{"English"}}) {
    if (probe.Open(fallback, file) == CatalogStatus::Ok) {
      for (const std::string& name : probe.GetLanguages()) {
        known += (known.empty() ? "" : ", ") + name;
      }
      break;
    }
  }
  return "unknown language " + QuotedInput(language) +
         (known.empty() ? "" : "; the languages are: " + known);
}

// "help" alone is --help; "help COMMAND" that command's --help.
int Help(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    out << UsageText();
    return kExitSuccess;
  }
  const CommandEntry* entry = FindCommand(args[0]);
  if (entry == nullptr || args.size() > 1) {
    // An unknown command is reported ahead of surplus words.
    return UsageError(err, entry == nullptr ? "help: unknown command " + QuotedInput(args[0])
                                            : std::string{"help takes one COMMAND"});
  }
  out << CommandHelp(*entry);
  return kExitSuccess;
}

} // namespace

std::string_view CliUsage() {
  return UsageText();
}

int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out,
           std::ostream& err, bool interactive, const PortWiring& wiring) {
  int exitCode = kExitSuccess;
  std::optional<CommandLine> line = Parse(args, out, err, exitCode);
  if (!line) {
    return exitCode;
  }
  // Handled before the table lookup and the language check, so `help` answers whatever language
  // was named.
  if (line->command == "help") {
    return Help(line->args, out, err);
  }
  const CommandEntry* entry = FindCommand(line->command);
  if (entry == nullptr) {
    return UsageError(err, "unknown command " + QuotedInput(line->command));
  }
  CommandArguments commandArgs;
  if (const std::optional<std::string> problem =
          ParseCommandArguments(*entry, line->args, commandArgs)) {
    // Parsing has failed, so `commandArgs.json` can't be relied on; the raw words are searched
    // instead, and a caller who asked for JSON still gets the error in that form.
    if (std::ranges::find(line->args, std::string{"--json"}) != line->args.end()) {
      out << ErrorJson("usage", *problem) << std::flush;
    }
    return UsageError(err, *problem);
  }
  if (commandArgs.help) {
    out << CommandHelp(*entry);
    return kExitSuccess;
  }
  if (line->language) {
    // Only a language named on the command line is checked here and ends as a usage error; a
    // default that can't be opened ends below with kExitFailure.
    if (const std::optional<std::string> problem = UnknownLanguage(*line->language)) {
      if (commandArgs.json) {
        out << ErrorJson("usage", *problem) << std::flush;
      }
      return UsageError(err, *problem);
    }
  }
  // One run, one language: the catalog lives as long as the command.
  NationalStringList catalog;
  // Order matters: the stream writes into `errorLines` and the UI into the stream, so each must be
  // built after, and destroyed before, what it uses.
  FirstErrorLine errorLines{err};
  std::ostream errors{&errorLines};
  TerminalUi ui{in, errors, interactive, catalog};
  if (!CreateNationalStrings(catalog, line->language.value_or(DefaultLanguage()), ui)) {
    return kExitFailure;
  }
  const CliContext context{.ui = ui,
                           .catalog = catalog,
                           .out = out,
                           .err = errors,
                           .dropExtraTexts = commandArgs.dropExtraTexts,
                           .result = nullptr,
                           .command = entry->name,
                           .json = commandArgs.json,
                           .record = commandArgs.record,
                           .reason = commandArgs.reason,
                           .errors = &errorLines};
  return RunCommand(context, *entry, commandArgs, wiring);
}

} // namespace dz::cli
