/*
 * Keeps one table entry per command and derives from it the lookup by name, the usage text, each
 * command's help and the check of its arguments. The path runs from FindCommand to
 * ParseCommandArguments, which fills a CommandArguments or gives a reason, and then to the entry's
 * run function. The handlers here index their file arguments unchecked, so they may run only after
 * a parse that gave no reason and did not ask for help. An option's flag is read twice, by the
 * help rows and by the parser, and the two conditions have to change together.
 */
#include "cli/command_table.h"

#include "cli/display_commands.h"
#include "cli/plant_commands.h"
#include "cli/text_commands.h"
#include "common/quoted_input.h"

#include "comm/transfer_record.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace dz::cli {

namespace {

// files[0] exists because the entry's files = 1 makes Incomplete refuse a run with fewer. A
// handler that reads a further index needs a higher count in its entry.
int Info(const CliContext& context, const DisplayEnvironment& /*environment*/,
         const CommandArguments& args) {
  return RunInfo(context, args.files[0]);
}

int Convert(const CliContext& context, const DisplayEnvironment& /*environment*/,
            const CommandArguments& args) {
  // A separator given on the command line wins over the saved one. SavedCsvSeparator() is
  // evaluated in either case, since value_or takes its fallback as an ordinary argument.
  return RunConvert(context, args.files[0], args.files[1],
                    args.separator.value_or(SavedCsvSeparator()));
}

// record verify FILE: 0 when the record's chain is whole, 1 naming its first break.
int Record(const CliContext& context, const DisplayEnvironment& /*environment*/,
           const CommandArguments& args) {
  // The word verify arrives as the first file argument, which is why the entry counts two files
  // for one FILE. "record check log" therefore passes the parser and is refused here, while
  // "record verify" alone is already refused there.
  if (args.files[0] != "verify") {
    return UsageError(context.err, "record takes verify FILE, not " + args.files[0]);
  }
  const RecordCheck check = VerifyRecordChain(args.files[1]);
  if (!check.whole) {
    context.err << "dizazuz-cli: " << args.files[1] << ": " << check.problem << '\n';
    return kExitFailure;
  }
  context.out << args.files[1] << ": " << check.lines << " lines, " << check.chained
              << " of them chained; the chain is whole\n";
  return kExitSuccess;
}

// The usage text lists commands in this order. Designated initializers must follow the order of
// CommandEntry's fields, and a flag left out stays false, so the parser refuses that option for
// the command. The array's count must grow with a new entry: too small does not compile, too large
// leaves a nameless entry whose run is null.
const std::array<CommandEntry, 12> kCommands{{
    {.name = "info",
     .usage = "FILE",
     .summary = "print the product, setup and texts of a text file",
     .files = 1,
     .dropExtraTexts = true,
     .json = true,
     .run = Info},
    {.name = "convert",
     .usage = "IN OUT",
     .summary = "load IN and save it as OUT",
     .files = 2,
     .dropExtraTexts = true,
     .separator = true,
     .run = Convert},
    {.name = "write",
     .usage = "FILE --port PORT...",
     .summary = "write the texts of FILE to the displays (--changed-only: only\n"
                "what differs from what they hold)",
     .files = 1,
     .port = true,
     .manyPorts = true,
     .dropExtraTexts = true,
     .allowUndisplayable = true,
     .stoppable = true,
     .json = true,
     .record = true,
     .changedOnly = true,
     .backup = true,
     .run = WriteCommand},
    {.name = "read",
     .usage = "FILE --port PORT",
     .summary = "read the display's texts and save them as FILE",
     .files = 1,
     .port = true,
     .stoppable = true,
     .json = true,
     .record = true,
     .run = ReadCommand},
    {.name = "verify",
     .usage = "FILE --port PORT...",
     .summary = "list where the displays differ from FILE (FILE is not written)",
     .files = 1,
     .port = true,
     .manyPorts = true,
     .dropExtraTexts = true,
     .allowUndisplayable = true,
     .stoppable = true,
     .json = true,
     .record = true,
     .run = VerifyCommand},
    {.name = "plan",
     .usage = "PLANT",
     .summary = "compare every display of the plant file PLANT with its texts\n"
                "(nothing is written)",
     .files = 1,
     .stoppable = true,
     .json = true,
     .record = true,
     .run = PlanCommand},
    {.name = "apply",
     .usage = "PLANT",
     .summary = "write to every display of PLANT only what differs from its texts",
     .files = 1,
     .stoppable = true,
     .json = true,
     .record = true,
     .backup = true,
     .run = ApplyCommand},
    {.name = "detect",
     .usage = "--port PORT...",
     .summary = "print the model of the attached displays",
     .port = true,
     .manyPorts = true,
     .json = true,
     .record = true,
     .run = DetectCommand},
    {.name = "clock",
     .usage = "--port PORT [--set]",
     .summary = "read the display's clock, or set it from this computer\n"
                "(--set takes --port more than once)",
     .port = true,
     .manyPorts = true,
     .set = true,
     .json = true,
     .record = true,
     .run = ClockCommand},
    {.name = "doctor",
     .usage = "[--port PORT]",
     .summary = "check what keeps serial and network ports from reaching displays;\n"
                "with --port, that port and the display on it",
     .port = true,
     .portOptional = true,
     .json = true,
     .run = DoctorCommand},
    {.name = "ports",
     .usage = "",
     .summary = "list the serial ports COMn and their devices, then the\n"
                "network ports kept in the window's Preferences",
     .json = true,
     .run = PortsCommand},
    {.name = "record",
     .usage = "verify FILE",
     .summary = "check that no line of the transfer record FILE was removed,\n"
                "inserted or changed (exit 1 names the first such line)",
     .files = 2,
     .run = Record},
}};

// Ends with the options heading because BuildUsage appends the rows of kOptions straight after it.
constexpr std::string_view kHeader =
    "usage: dizazuz-cli [--language NAME] COMMAND ...\n"
    "Reads, converts and checks the text files of the VEK text displays and talks to\n"
    "displays over serial lines.\n"
    "\n"
    "Options:\n";

// These rows are only printed. Apart from help, ParseCommandArguments does not know them, so
// "--version" after a command's name is answered as an unknown option.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kOptions{{
    {"--language NAME", "the catalog language of messages (default: the settings')"},
    {"-h, --help", "print this help and exit"},
    {"--version", "print the version and exit"},
}};

// Fixed text that BuildUsage appends unchanged. Nothing here is derived from the table, so a
// change to an option's behavior, an exit status or a JSON key has to be carried over by hand.
constexpr std::string_view kNotes =
    "A FILE named *.csv is a spreadsheet file (convert texts.txt texts.csv exports, the\n"
    "other way imports); any other name is a text file. An import finds the separator\n"
    "from the header line; convert writes commas between the cells, or what\n"
    "--separator comma|semicolon|tab or else the window's Preferences choose.\n"
    "PORT is COMn, a device path (a /dev/serial/by-path path names one USB socket), a\n"
    "name in /dev/serial/by-id, or a port on a serial device server: rfc2217://HOST:PORT,\n"
    "socket://HOST:PORT (an IPv6 address in brackets), either over TLS as\n"
    "rfc2217+tls://HOST:PORT or socket+tls://HOST:PORT, or the name of a network port kept\n"
    "in Preferences. A TLS port's certificate is checked against the system's CAs and its\n"
    "host name, unless --tls-ca or --tls-pin says otherwise; the URL may carry its own\n"
    "settings after \"?\": ca=FILE&pin=sha256:HEX&cert=FILE&key=FILE.\n"
    "write, verify, detect and clock --set take --port more than once, or --all-ports for\n"
    "every port that \"ports\" lists: the displays are served at the same time, and one\n"
    "summary line per port ends the run. Ctrl-C stops them all.\n"
    "info, convert, write and verify refuse a file that holds no texts (an empty file,\n"
    "a spreadsheet, any binary), and, unless given --accept-changes, a text file its\n"
    "reader had to change (a line missing or extra, a separator without a number, a line\n"
    "wider than the model, texts out of number order, a # or ^ that marks no digit, an\n"
    "unknown model name) and texts that OUT or the display has no place for (past the\n"
    "model's last text, or numbered 200 and up). --accept-changes takes the texts as they\n"
    "were read and leaves the others out; --drop-extra-texts is its older name. A UTF-8\n"
    "file is read as UTF-8. The record's sha256 is then null: the texts are not the file's.\n"
    "write and verify refuse texts holding characters the display cannot show as text\n"
    "(such as ß ° µ €, or a normal ^), naming text, line, column and character;\n"
    "--allow-undisplayable sends them as they are.\n"
    "write --changed-only reads each display, checks before writing that it still holds\n"
    "what was read, writes only the texts, setup and switches that differ and reads them\n"
    "back; a display that holds the file already gets no write at all. --backup DIR\n"
    "keeps what each display held before the write as a text file named by port and time.\n"
    "PLANT is a spreadsheet file with one row per display and the columns Display (a\n"
    "name), Port (a PORT), Texts (a FILE, relative to PLANT's folder) and optionally\n"
    "Model (the model expected). plan prints one line per display: in step, differs:\n"
    "and what (texts, setup, switches, model), or failed: and why. apply writes the\n"
    "differences to the displays that differ, and only to those: a second apply writes\n"
    "nothing. With --json each display's line carries display, and for apply changed.\n"
    "Exit status: 0 success, 1 failure (of any port), 2 usage error, 3 verify or plan\n"
    "found differences (and no port failed).\n"
    "Results go to standard output; information lines and progress to standard error.\n"
    "\"dizazuz-cli COMMAND --help\" or \"dizazuz-cli help COMMAND\" explains one command.\n"
    "\n"
    "JSON output (--json): one JSON document for one result, one JSON line per port or\n"
    "listed port for several; the keys are English in every language:\n"
    "  info     file, model, setup {font, lightLevel, keyFeedback, textFeedback},\n"
    "           texts [{number, lines [2], alarm, print}]\n"
    "  ports    name, device, adapter, byId, byPath\n"
    "  others   command, port (as named), device (what it stands for), model, file,\n"
    "           texts, clock (YYYY-MM-DDTHH:MM:SS), set, differences [{kind, text,\n"
    "           detail, description}], written (text frames sent by write\n"
    "           --changed-only), result (ok, differs, failed, stopped), and for a\n"
    "           failure error {code (failed, stopped, usage), message}\n"
    "A usage error with --json gives {\"error\": {\"code\": \"usage\", \"message\"}}.\n"
    "Transfer record (--record FILE): one JSON line appended per port and run, with the\n"
    "keys above (differences only with written) and time (UTC, ISO 8601), seconds (the\n"
    "duration) and sha256 (of the file's bytes; null when a read saved none or the texts\n"
    "sent are not the file's); lines of runs at the\n"
    "same time never mix.\n"
    "doctor checks the user's access to each serial device, ModemManager and its udev\n"
    "rule, brltty's rules and who holds a port; with --port PORT also the line settings\n"
    "and an identify request, and for a network port the name lookup, the connection\n"
    "and whether the server speaks telnet (RFC 2217), raw TCP or TLS. Each check says\n"
    "ok, warning or failed and what to do; the exit status is 1 when any failed.\n"
    "Protocol trace (--trace FILE): one line per event on the line: milliseconds since the\n"
    "port opened, the direction (-> to the display, <- from it, -- an event), the bytes in\n"
    "hex and what they mean; with several ports each line starts with its port. The file\n"
    "is replaced at every run and ends with a note when it reaches 16 MiB.\n";

// Each option a command may take: which entries take it, and what it means.
struct OptionHelp {
  // The option as displayed, placeholder included. The parser matches its own literals, so a new
  // row here does not make an option accepted.
  std::string_view option;
  std::string_view summary;
  // Tells from the entry's flags whether a command's help shows the row. A plain function pointer
  // is enough, as the lambdas in the table capture nothing.
  bool (*takes)(const CommandEntry&);
};

// The two --port rows exclude each other through manyPorts, so a command's help shows at most one.
// They must stay neighbors, since BuildUsage drops a repeated option only when it follows
// directly. The --trace row leaves out a command whose port is optional, as the parser does.
const std::array<OptionHelp, 15> kCommandOptions{{
    {"--port PORT", "a display's port (see PORT); once for each display",
     [](const CommandEntry& e) { return e.port && e.manyPorts; }},
    {"--port PORT", "the display's port (see PORT)",
     [](const CommandEntry& e) { return e.port && !e.manyPorts; }},
    {"--tls-ca FILE", "trust a TLS port's certificate by this CA (PEM) rather than the system's",
     [](const CommandEntry& e) { return e.port; }},
    {"--tls-pin sha256:HEX", "trust a TLS port's certificate by its SHA-256 fingerprint",
     [](const CommandEntry& e) { return e.port; }},
    {"--tls-cert FILE", "the client certificate (PEM) for a TLS port that asks for one",
     [](const CommandEntry& e) { return e.port; }},
    {"--tls-key FILE", "its private key (PEM), readable by its owner alone",
     [](const CommandEntry& e) { return e.port; }},
    {"--all-ports", "every port \"dizazuz-cli ports\" lists, at once",
     [](const CommandEntry& e) { return e.manyPorts; }},
    {"--set", "set the display's clock from this computer's",
     [](const CommandEntry& e) { return e.set; }},
    {"--accept-changes", "take the texts as read, leave out those there is no place for",
     [](const CommandEntry& e) { return e.dropExtraTexts; }},
    {"--changed-only", "read the display first and write only what differs",
     [](const CommandEntry& e) { return e.changedOnly; }},
    {"--backup DIR", "keep what each display held before the write in DIR",
     [](const CommandEntry& e) { return e.backup; }},
    {"--json", "print the results as JSON (keys: see --help)",
     [](const CommandEntry& e) { return e.json; }},
    {"--record FILE", "append a JSON line per port to the record FILE",
     [](const CommandEntry& e) { return e.record; }},
    {"--trace FILE", "write every byte on the line, with its meaning, to FILE",
     [](const CommandEntry& e) { return e.port && !e.portOptional; }},
    {"--reason TEXT", "why the run is made, for the record's line",
     [](const CommandEntry& e) { return e.record; }},
}};

// Kept out of kCommandOptions because it needs no flag: every command takes it. UsageColumn still
// allows for its width, as the same text stands in kOptions.
constexpr std::string_view kHelpOption = "-h, --help";

// The first column's width: the longest "name usage" and a gap.
std::size_t UsageColumn() {
  std::size_t width = 0;
  for (const CommandEntry& entry : kCommands) {
    // The 1 is the space between name and usage. It is counted for an entry without a usage too,
    // which can only make the column wider.
    width = std::max(width, entry.name.size() + 1 + entry.usage.size());
  }
  for (const auto& [option, summary] : kOptions) {
    width = std::max(width, option.size());
  }
  for (const OptionHelp& option : kCommandOptions) {
    width = std::max(width, option.option.size());
  }
  // The 4 covers the two blanks AppendRow puts in front and at least two between the columns. The
  // longest first cell is "verify FILE --port PORT..." with 26 characters, so summaries start
  // after 30.
  return width + 4;
}

// One line, or several when `summary` runs over several, with the summary in the column.
void AppendRow(std::string& text, std::string_view first, std::string_view summary,
               std::size_t column) {
  std::string line = "  " + std::string{first};
  while (true) {
    // Pads the first cell to the column, but would also cut one that is longer, so `column` must
    // come from a measure of every row printed. "  info FILE" has 11 characters and gets 19 blanks
    // for a column of 30.
    line.resize(column, ' ');
    const std::size_t end = summary.find('\n');
    line += summary.substr(0, end);
    text += line + '\n';
    // Tested after the line is written, because the last piece has no line break behind it. An
    // empty summary still gives its row, and a summary ending in a break would add a row of
    // blanks.
    if (end == std::string_view::npos) {
      return;
    }
    summary.remove_prefix(end + 1);
    // With the line emptied, the next resize yields blanks alone, which sets the continued summary
    // under its first line.
    line.clear();
  }
}

std::string BuildUsage() {
  const std::size_t column = UsageColumn();
  std::string text{kHeader};
  for (const auto& [option, summary] : kOptions) {
    AppendRow(text, option, summary, column);
  }
  text += "\nCommands:\n";
  for (const CommandEntry& entry : kCommands) {
    const std::string first = entry.usage.empty()
                                  ? std::string{entry.name}
                                  : std::string{entry.name} + ' ' + std::string{entry.usage};
    AppendRow(text, first, entry.summary, column);
  }
  text += "\nCommand options (each command's --help names its own):\n";
  // Starts empty, which no option's text is, so the first row is printed in any case.
  std::string_view previous;
  for (const OptionHelp& option : kCommandOptions) {
    if (option.option != previous) { // --port's two wordings: the first says it all here
      AppendRow(text, option.option, option.summary, column);
    }
    previous = option.option;
  }
  AppendRow(text, kHelpOption, "print the command's help and exit", column);
  return text += '\n' + std::string{kNotes};
}

// The value of `option` at `i` ("--port X" or "--port=X"), moving `i` past it.
std::optional<std::string> OptionValue(std::string_view option, std::span<const std::string> args,
                                       std::size_t& i) {
  // Bound before `i` moves, so it keeps naming the option even when the value is taken from the
  // next argument.
  const std::string& arg = args[i];
  // The next argument is taken as the value whatever it looks like, even with a leading dash. An
  // option standing last has no value: the result is nothing and `i` stays, which leaves the
  // argument for the caller's later tests.
  if (arg == option && i + 1 < args.size()) {
    // `i` is left on the value, not behind it; the caller's loop makes the last step.
    return args[++i];
  }
  // The "=" must follow the name directly, so "--portable=1" is not read as --port. "--record="
  // does match and gives an empty text, which differs from nothing and lets the caller ask for a
  // FILE.
  if (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=') {
    return arg.substr(option.size() + 1);
  }
  return std::nullopt;
}

// A --tls-* option at `i` into `tls`: nothing when it is none, an empty text when it was
// taken, the reason when its value cannot be used.
std::optional<std::string> TlsOption(std::span<const std::string> args, std::size_t& i,
                                     TlsSettings& tls) {
  struct Field {
    std::string_view option;
    // A pointer to the member lets one loop fill all four settings; another such option needs a
    // row here and its name in the parser's list of those that need a value.
    std::string TlsSettings::*field;
  };
  static constexpr std::array<Field, 4> kFields{{{"--tls-ca", &TlsSettings::caFile},
                                                 {"--tls-pin", &TlsSettings::pin},
                                                 {"--tls-cert", &TlsSettings::certFile},
                                                 {"--tls-key", &TlsSettings::keyFile}}};
  for (const Field& field : kFields) {
    // Trying one name after another is harmless, as OptionValue moves `i` only when the name fits.
    std::optional<std::string> value = OptionValue(field.option, args, i);
    if (!value) {
      continue;
    }
    if (value->empty()) {
      return std::string(field.option) + " needs a value";
    }
    // The pin is stored as NormalizedPin returns it rather than as typed, and one it rejects ends
    // the parsing with its reason.
    if (field.option == "--tls-pin") {
      std::string error;
      value = NormalizedPin(*value, error);
      if (!value) {
        return "--tls-pin: " + error;
      }
    }
    // A repeated option overwrites the earlier value, so the last one counts.
    tls.*(field.field) = std::move(*value);
    return std::string();
  }
  return std::nullopt;
}

// What is missing or too much once every argument was taken.
std::optional<std::string> Incomplete(const CommandEntry& entry, const CommandArguments& parsed) {
  const std::string name{entry.name};
  // Only too few files can turn up here, because the parser refuses the first one over the count.
  // "convert a.txt" gives "convert needs 2 file names: IN OUT".
  if (parsed.files.size() < entry.files) {
    return name + " needs " +
           (entry.files == 1
                ? std::string{"a FILE"}
                : std::to_string(entry.files) + " file names: " + std::string{entry.usage});
  }
  // --all-ports stands in for a named port, and a command with an optional port passes without
  // either.
  if (entry.port && !entry.portOptional && parsed.ports.empty() && !parsed.allPorts) {
    return name + " needs --port PORT";
  }
  // The two tests differ exactly when one of the pair was given without the other. Both or neither
  // passes, and so does a command without ports, whose settings stay empty.
  if (parsed.tls.certFile.empty() != parsed.tls.keyFile.empty()) {
    return "--tls-cert and --tls-key go together";
  }
  if (parsed.allPorts && !parsed.ports.empty()) {
    return name + " takes --port or --all-ports, not both";
  }
  // --all-ports counts as several without looking at how many ports there are, so the answer does
  // not depend on what is attached.
  const bool several = parsed.allPorts || parsed.ports.size() > 1;
  // An entry with the set flag may serve several ports only when --set was given: "clock --port
  // COM1 --port COM2" is refused and passes with --set added. write has manyPorts and no set flag,
  // so two ports are enough there.
  if (several && (!entry.manyPorts || (entry.set && !parsed.set))) {
    return name + (entry.set ? " takes one --port unless it is given --set" : " takes one --port");
  }
  return std::nullopt;
}

} // namespace

std::span<const CommandEntry> Commands() {
  return kCommands;
}

const CommandEntry* FindCommand(std::string_view name) {
  // The names are compared exactly, case included, so "Info" finds nothing. The pointer leads into
  // the constant table: it stays valid for the whole run and the caller does not own it.
  const auto* found =
      std::find_if(kCommands.begin(), kCommands.end(),
                   [name](const CommandEntry& entry) { return entry.name == name; });
  return found == kCommands.end() ? nullptr : found;
}

const std::string& UsageText() {
  // Built at the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static const std::string text = BuildUsage();
  return text;
}

std::string CommandHelp(const CommandEntry& entry) {
  // Measured over the whole table, not just this command's rows, which keeps the column the same
  // in every help text and no cell longer than it.
  const std::size_t column = UsageColumn();
  std::string text = "usage: dizazuz-cli [--language NAME] " + std::string{entry.name};
  if (!entry.usage.empty()) {
    text += ' ' + std::string{entry.usage};
  }
  text += " [OPTIONS]\n";
  std::string meaning;
  for (const char c : entry.summary) {
    // The summary's line breaks are meant for the narrow column of the usage text. Here it stands
    // on a line of its own, so each break becomes a blank.
    meaning += c == '\n' ? ' ' : c;
  }
  text += meaning + "\n\nOptions:\n";
  for (const OptionHelp& option : kCommandOptions) {
    if (option.takes(entry)) {
      AppendRow(text, option.option, option.summary, column);
    }
  }
  AppendRow(text, kHelpOption, "print this help and exit", column);
  AppendRow(text, "--language NAME", "(before the command) the catalog language of messages",
            column);
  return text + "\n\"dizazuz-cli --help\" explains PORT, FILE and the exit statuses.\n";
}

// `parsed` is filled while the arguments are read, so after a refusal it holds whatever came
// before the faulty one. Use it only when no reason is returned.
std::optional<std::string> ParseCommandArguments(const CommandEntry& entry,
                                                 std::span<const std::string> args,
                                                 CommandArguments& parsed) {
  const std::string name{entry.name};
  // Help wins over whatever else is wrong: it is how a user finds out what is right.
  if (std::ranges::any_of(args,
                          [](const std::string& arg) { return arg == "--help" || arg == "-h"; })) {
    // Returns before Incomplete has run, so files and ports may be empty and the caller must look
    // at `help` before it starts the command. The scan does not tell options from their values:
    // "--reason -h" asks for help as well.
    parsed.help = true;
    return std::nullopt;
  }
  // The first branch that fits takes the argument. Each option's branch also asks the entry's
  // flag, so an option the command does not take drops through to the dash branch: "info a.txt
  // --record log" ends as an unknown option. Tries that fail leave `i` alone, which the later
  // branches rely on.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (std::optional<std::string> port =
            entry.port ? OptionValue("--port", args, i) : std::nullopt) {
      // Ports are collected in the order given, and one named twice is kept twice.
      parsed.ports.push_back(std::move(*port));
    } else if (std::optional<std::string> problem =
                   entry.port ? TlsOption(args, i, parsed.tls) : std::nullopt) {
      // A reason ends the parsing; an empty text means the option and its value were consumed.
      if (!problem->empty()) {
        return *problem;
      }
    } else if (arg == "--all-ports" && entry.manyPorts) {
      parsed.allPorts = true;
    } else if (arg == "--set" && entry.set) {
      parsed.set = true;
    } else if ((arg == "--accept-changes" || arg == "--drop-extra-texts") && entry.dropExtraTexts) {
      parsed.dropExtraTexts = true;
    } else if (std::optional<std::string> separator =
                   entry.separator ? OptionValue("--separator", args, i) : std::nullopt) {
      // An unknown name leaves the field empty, which is then told apart from a command line
      // without --separator by refusing it at once.
      parsed.separator = SeparatorNamed(*separator);
      if (!parsed.separator) {
        return "--separator takes comma, semicolon or tab, not " + QuotedInput(*separator);
      }
    } else if (arg == "--json" && entry.json) {
      parsed.json = true;
    } else if (std::optional<std::string> record =
                   entry.record ? OptionValue("--record", args, i) : std::nullopt) {
      // An empty text is also the field's default, so "--record=" would otherwise look as if the
      // option had not been given. --trace and --backup are checked for the same reason.
      if (record->empty()) {
        return "--record needs a FILE";
      }
      parsed.record = std::move(*record);
    } else if (std::optional<std::string> trace = entry.port && !entry.portOptional
                                                      ? OptionValue("--trace", args, i)
                                                      : std::nullopt) {
      if (trace->empty()) {
        return "--trace needs a FILE";
      }
      parsed.trace = std::move(*trace);
    } else if (arg == "--changed-only" && entry.changedOnly) {
      parsed.changedOnly = true;
    } else if (std::optional<std::string> backup =
                   entry.backup ? OptionValue("--backup", args, i) : std::nullopt) {
      if (backup->empty()) {
        return "--backup needs a DIR";
      }
      parsed.backup = std::move(*backup);
    } else if (std::optional<std::string> reason =
                   entry.record ? OptionValue("--reason", args, i) : std::nullopt) {
      // An empty reason is accepted and equals giving none.
      parsed.reason = std::move(*reason);
    } else if (arg == "--allow-undisplayable" && entry.allowUndisplayable) {
      parsed.allowUndisplayable = true;
    } else if (arg.starts_with("-")) {
      // A known option gets this far only when it stood last and OptionValue found no value for
      // it. These tests turn that case into a message about the missing value instead of calling
      // the option unknown.
      if (arg == "--separator" && entry.separator) {
        return "--separator needs comma, semicolon or tab";
      }
      if (arg == "--backup" && entry.backup) {
        return "--backup needs a DIR";
      }
      if (entry.port &&
          (arg == "--tls-ca" || arg == "--tls-pin" || arg == "--tls-cert" || arg == "--tls-key")) {
        return arg + " needs a value";
      }
      if (arg == "--reason" && entry.record) {
        return "--reason needs a TEXT";
      }
      if ((arg == "--port" && entry.port) || (arg == "--record" && entry.record) ||
          (arg == "--trace" && entry.port && !entry.portOptional)) {
        return arg + (arg == "--port" ? " needs a PORT" : " needs a FILE");
      }
      // Catches misspelled options, those of other commands and a lone "-". A file whose name
      // begins with a dash ends here too, but "./-name" is taken as a file.
      return "unknown option " + QuotedInput(arg) + " for " + name + "; \"dizazuz-cli " + name +
             " --help\" lists its options";
    } else if (parsed.files.size() < entry.files) {
      // Files may stand before, between or after options; their order alone gives them their
      // meaning, such as IN before OUT.
      parsed.files.push_back(arg);
    } else {
      // Keeps files from growing past the entry's count. "ports x" ends here at once, as that
      // entry takes no file.
      return "unexpected argument " + QuotedInput(arg) + " for " + name;
    }
  }
  // Options come in any order, so what is missing or contradictory can be judged only after the
  // last argument.
  return Incomplete(entry, parsed);
}

int UsageError(std::ostream& err, std::string_view reason) {
  // Both the reason and the usage text go to `err`, which keeps standard output for results. The
  // status is returned so that a handler can pass it straight on, as Record does.
  err << "dizazuz-cli: " << reason << '\n' << UsageText();
  return kExitUsage;
}

} // namespace dz::cli
