/*
 * Reads the command line in two passes. The first puts the whole line through a Qt parser before
 * any application object exists, and either answers it with text and an exit code or lets the
 * start go on. The second runs once QApplication has removed its own options, and picks the file
 * names out of the untouched bytes with a plain scan. The parser only decides whether the line is
 * acceptable; nothing it reads is handed on to the caller.
 */
#include "shell/command_line.h"

#include "dizazuz_version.h"

#include <QCommandLineParser>
#include <QStringList>

#include <array>
#include <ostream>
#include <string_view>

namespace dz {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 2;
constexpr std::string_view kProgram = "dizazuz";

// The options QApplication takes out of the command line itself. They are known to the
// parser, and hidden from the help, so that `dizazuz -platform offscreen FILE` still
// starts; QApplication removes them before the file names are taken.
struct QtOption {
  const char* name;
  // Tells the parser to consume the next word as well. Were it false for "platform", `-platform
  // offscreen FILE` would leave two positional words and be refused by the check for a single
  // FILE.
  bool takesValue;
};
constexpr std::array kQtOptions{
    QtOption{"platform", true},        QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},   QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},    QtOption{"geometry", true},
    QtOption{"title", true},           QtOption{"icon", true},
    QtOption{"display", true},         QtOption{"name", true},
    QtOption{"session", true},         QtOption{"style", true},
    QtOption{"stylesheet", true},      QtOption{"qmljsdebugger", true},
    QtOption{"reverse", false},        QtOption{"widgetcount", false},
    QtOption{"nograb", false},         QtOption{"dograb", false},
    QtOption{"sync", false},           QtOption{"visual", true},
};

void AddQtOptions(QCommandLineParser& parser) {
  for (const QtOption& qt : kQtOptions) {
    QCommandLineOption option(QString::fromLatin1(qt.name));
    if (qt.takesValue) {
      option.setValueName(QStringLiteral("value"));
    }
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

std::string HelpText(const QCommandLineParser& parser) {
  // Qt names the program after the application object's first argument, or
  // <executable_name> when there is none yet: the usage line names it here instead.
  std::string help = parser.helpText().toStdString();
  const std::string_view usage = "Usage: ";
  if (help.starts_with(usage)) {
    // The name runs from the end of "Usage: " to the next space, so "Usage: <executable_name>
    // [options]" becomes "Usage: dizazuz [options]". A help text that begins differently is
    // returned unchanged.
    const std::size_t nameEnd = help.find(' ', usage.size());
    help.replace(usage.size(), nameEnd - usage.size(), kProgram);
  }
  return help;
}

} // namespace

std::optional<int> AnswerCommandLine(std::span<char* const> arguments, std::ostream& out,
                                     std::ostream& err) {
  QStringList words;
  for (const char* argument : arguments) {
    // The decoded words serve only the parser. A name that does not survive this conversion is
    // still opened correctly, because FileArguments reads the original bytes.
    words << QString::fromLocal8Bit(argument);
  }
  QCommandLineParser parser;
  // Qt's options are written with one dash. Without this mode `-platform` would be read as a row
  // of one-letter options, -p, -l, -a and so on, and rejected as unknown.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("Composes the texts of the VEK text displays, keeps them in text files,\n"
                     "writes them to a display over a serial line and reads them back."));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print this help and exit."));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("Print the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  // Declared only so that the parser accepts it and shows it in the help; the export itself runs
  // later, from the raw arguments. As OUT.pdf is this option's value, `--export-pdf OUT.pdf FILE`
  // counts as one positional word.
  parser.addOption(QCommandLineOption(
      QStringLiteral("export-pdf"),
      QStringLiteral(
          "Write the texts of FILE as printed pages to OUT.pdf and exit, without a window."),
      QStringLiteral("OUT.pdf")));
  parser.addOption(
      QCommandLineOption(QStringLiteral("with-empty-texts"),
                         QStringLiteral("With --export-pdf: include the empty texts.")));
  AddQtOptions(parser);
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A text file to open."),
                               QStringLiteral("[FILE]"));
  // parse() reports a bad option through its result, where process() would end the program itself.
  // The check comes before help and version, so an unknown option next to --help still gives the
  // usage error.
  if (!parser.parse(words)) {
    err << kProgram << ": " << parser.errorText().toStdString() << "\n" << HelpText(parser);
    return kExitUsage;
  }
  if (parser.isSet(help)) {
    out << HelpText(parser);
    return kExitSuccess;
  }
  if (parser.isSet(version)) {
    out << kProgram << ' ' << kProgramVersion << '\n';
    return kExitSuccess;
  }
  if (parser.positionalArguments().size() > 1) {
    err << kProgram << ": only one FILE can be opened\n" << HelpText(parser);
    return kExitUsage;
  }
  return std::nullopt;
}

std::vector<std::string> FileArguments(std::span<char* const> arguments) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  // Starts at 1 to pass over the program name. The scan does not know which options take a value:
  // it would take "offscreen" after -platform for a file, so it must run after QApplication has
  // removed such pairs.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (!optionsEnded && word == "--") {
      // Only the first "--" is dropped; after it every word is a file name, dash or not. `dizazuz
      // a.txt -- -b.txt` gives "a.txt" and "-b.txt".
      optionsEnded = true;
    } else if (optionsEnded || !word.starts_with('-')) {
      files.emplace_back(word);
    }
  }
  return files;
}

} // namespace dz
