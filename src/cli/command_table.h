#pragma once

// The tool's commands, one entry each: the name, the usage line, what the command takes
// and the function that runs it. The usage text and the argument checks come from this
// table, so a new command or option is one entry here.

#include "cli/cli_context.h"
#include "comm/tls_settings.h"
#include "texts/csv_separator.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dz::cli {

struct DisplayEnvironment;

// A command's arguments after the checks of its entry.
struct CommandArguments {
  std::vector<std::string> files;
  std::vector<std::string> ports; // in the order given, as the user named them
  bool allPorts = false;          // --all-ports: every port "ports" lists
  bool set = false;               // clock --set
  bool dropExtraTexts = false;
  std::optional<CsvSeparator> separator; // --separator: between a spreadsheet file's cells
  bool json = false;                     // --json: results for machines on the output
  std::string record;                    // --record FILE: the transfer record to append to
  std::string trace;                     // --trace FILE: the protocol trace to write
  std::string reason;                    // --reason TEXT: why, for the record
  bool help = false;                     // --help or -h: the command's help, nothing run
  bool allowUndisplayable = false;       // --allow-undisplayable: send what the display cannot show
  bool changedOnly = false;              // write --changed-only: only what differs goes out
  std::string backup;                    // --backup DIR: keep what the display held there
  TlsSettings tls; // --tls-ca, --tls-pin, --tls-cert, --tls-key: for the TLS ports named
};

using CommandHandler = int (*)(const CliContext&, const DisplayEnvironment&,
                               const CommandArguments&);

struct CommandEntry {
  std::string_view name;
  std::string_view usage;    // the arguments as the usage text shows them
  std::string_view summary;  // what it does; may run over several lines
  std::size_t files = 0;     // FILE arguments it needs
  bool port = false;         // needs --port
  bool manyPorts = false;    // takes --port more than once and --all-ports
  bool portOptional = false; // takes --port but runs without it too
  bool set = false;          // takes --set
  bool dropExtraTexts = false;
  bool separator = false;          // takes --separator
  bool allowUndisplayable = false; // takes --allow-undisplayable
  bool stoppable = false;          // Ctrl-C asks a transfer to stop rather than ending the tool
  bool json = false;               // takes --json
  bool record = false;             // takes --record FILE
  bool changedOnly = false;        // takes --changed-only
  bool backup = false;             // takes --backup DIR
  CommandHandler run = nullptr;
};

std::span<const CommandEntry> Commands();
const CommandEntry* FindCommand(std::string_view name);

// The whole usage text, generated from the table.
const std::string& UsageText();

// One command's help: its usage line, what it does and each option it takes.
std::string CommandHelp(const CommandEntry& entry);

// Checks `args` (those after the command's name) against `entry`; the reason when they
// cannot be used.
std::optional<std::string> ParseCommandArguments(const CommandEntry& entry,
                                                 std::span<const std::string> args,
                                                 CommandArguments& parsed);

// Prints `reason` and the usage text to the error stream; gives kExitUsage.
int UsageError(std::ostream& err, std::string_view reason);

} // namespace dz::cli
