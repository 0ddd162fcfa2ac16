#include "cli/cli_app.h"

#include "cli/cli_context.h"
#include "cli/display_commands.h"
#include "cli/terminal_ui.h"
#include "cli/text_commands.h"
#include "dizazuz_version.h"
#include "language/default_language.h"
#include "language/national_strings.h"

#include <optional>
#include <ostream>
#include <vector>

namespace dz::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: dizazuz-cli [--language NAME] COMMAND ...\n"
    "Reads, converts and checks the text files of the VEK text displays and talks to a\n"
    "display over a serial line.\n"
    "\n"
    "Options:\n"
    "  --language NAME            the catalog language of messages (default: the settings')\n"
    "  -h, --help                 print this help and exit\n"
    "  --version                  print the version and exit\n"
    "\n"
    "Commands:\n"
    "  info FILE                  print the product, setup and texts of a text file\n"
    "  convert IN OUT             load IN and save it as OUT\n"
    "  write FILE --port PORT     write the texts of FILE to the display\n"
    "  read FILE --port PORT      read the display's texts and save them as FILE\n"
    "  verify FILE --port PORT    list where the display differs from FILE (FILE is not written)\n"
    "  detect --port PORT         print the model of the attached display\n"
    "  clock --port PORT [--set]  read the display's clock, or set it from this computer\n"
    "  ports                      list the serial ports COMn and their devices, then the\n"
    "                             network ports kept in the window's Preferences\n"
    "A FILE named *.csv is a spreadsheet file (convert texts.txt texts.csv exports, the\n"
    "other way imports); any other name is a text file.\n"
    "PORT is COMn, a device path or a name in /dev/serial/by-id, or a port on a serial\n"
    "device server: rfc2217://HOST:PORT, socket://HOST:PORT (an IPv6 address in\n"
    "brackets), or the name of a network port kept in Preferences.\n"
    "convert, write and verify refuse texts that OUT or the display has no place for (past\n"
    "the model's last text, or numbered 200 and up); --drop-extra-texts leaves them out.\n"
    "Exit status: 0 success, 1 failure, 2 usage error, 3 verify found differences.\n";

int UsageError(std::ostream& err, std::string_view reason) {
  err << "dizazuz-cli: " << reason << '\n' << kUsage;
  return kExitUsage;
}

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
      out << kUsage;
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

// The argument count of the file commands, checked before the catalog is opened.
std::optional<std::size_t> FileCommandArgs(std::string_view command) {
  if (command == "info") {
    return 1;
  }
  if (command == "convert") {
    return 2;
  }
  return std::nullopt;
}

constexpr std::string_view kDropExtraTexts = "--drop-extra-texts";

// The command's arguments without --drop-extra-texts, which the commands that could leave
// texts out take anywhere after their name.
std::vector<std::string> WithoutDropOption(const CommandLine& line, bool& drop) {
  const bool takesIt =
      line.command == "convert" || line.command == "write" || line.command == "verify";
  std::vector<std::string> args;
  for (const std::string& arg : line.args) {
    if (takesIt && arg == kDropExtraTexts) {
      drop = true;
    } else {
      args.push_back(arg);
    }
  }
  return args;
}

int Dispatch(const CliContext& context, const CommandLine& line) {
  if (line.command == "info") {
    return RunInfo(context, line.args[0]);
  }
  if (line.command == "convert") {
    return RunConvert(context, line.args[0], line.args[1]);
  }
  return RunDisplayCommand(context, line.command, line.args);
}

} // namespace

std::string_view CliUsage() {
  return kUsage;
}

int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out,
           std::ostream& err, bool interactive) {
  int exitCode = kExitSuccess;
  std::optional<CommandLine> line = Parse(args, out, err, exitCode);
  if (!line) {
    return exitCode;
  }
  bool dropExtraTexts = false;
  const std::vector<std::string> commandArgs = WithoutDropOption(*line, dropExtraTexts);
  line->args = commandArgs;
  const std::optional<std::size_t> fileArgs = FileCommandArgs(line->command);
  if (!fileArgs && !IsDisplayCommand(line->command)) {
    return UsageError(err, "unknown command " + line->command);
  }
  if (fileArgs && line->args.size() != *fileArgs) {
    return UsageError(err, line->command + " takes " + std::to_string(*fileArgs) +
                               (*fileArgs == 1 ? " file name" : " file names"));
  }
  // One run, one language: the catalog lives as long as the command.
  NationalStringList catalog;
  TerminalUi ui{in, err, interactive, catalog};
  if (!CreateNationalStrings(catalog, line->language.value_or(DefaultLanguage()), ui)) {
    return kExitFailure;
  }
  const CliContext context{ui, catalog, out, err, dropExtraTexts};
  return Dispatch(context, *line);
}

} // namespace dz::cli
