/*
 * Runs the built command-line tool as a separate process and checks its exit code, its two output
 * streams and the files it leaves. A test puts its input into a temporary folder, hands a command
 * line to RunCli and compares the outcome with texts looked up in the message catalog. RunCli
 * catches the output in two fixed files of that folder, so runs within a test must follow one
 * another. Exit code 0 stands for success, 1 for a command that failed or was refused, and 2 for a
 * wrong command line.
 */
#include "cli/terminal_ui.h"
#include "common/format.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. RunCli copies the variables from here into the
// environment it builds for the tool.
extern char** environ;

namespace dz {
namespace {

namespace fs = std::filesystem;

struct ProcessResult {
  // Stays -1 when the tool could not be started or was ended by a signal, so such a run cannot
  // pass for one of the exit codes 0, 1 or 2.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built tool with `args`, standard input empty, and the settings store at
// `settings`, so the user's own settings never decide the test.
ProcessResult RunCli(const test::TempDir& dir, std::vector<std::string> args,
                     const fs::path& settings = "/nonexistent/settings.reg") {
  const fs::path program = test::BinDir() / "dizazuz-cli";
  const fs::path outFile = dir.Path() / "stdout";
  const fs::path errFile = dir.Path() / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // O_TRUNC empties the file a former run in this folder left; without it a shorter output would
  // keep the tail of the longer one.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  // posix_spawn takes pointers to writable characters. They point into programName and args, which
  // must stay unchanged until the call returns; args is a copy of the caller's list for that
  // reason.
  std::string programName = program.string();
  std::vector<char*> argv{programName.data()};
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> environment{"DIZAZUZ_SETTINGS=" + settings.string()};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // Drops a setting inherited from the calling shell. With two entries of the same name it would
    // be open which one the tool finds.
    if (!std::string_view{*variable}.starts_with("DIZAZUZ_SETTINGS=")) {
      environment.emplace_back(*variable);
    }
  }
  // Pointers are taken only now that `environment` is complete: a growing vector moves its
  // strings, and a short string keeps its characters inside the object, so earlier pointers would
  // dangle.
  std::vector<char*> envp;
  for (std::string& variable : environment) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);

  ProcessResult result;
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself. This is EXPECT, since ASSERT cannot stand in a
  // function that returns a value; the condition below therefore checks `spawned` again before
  // waiting.
  EXPECT_EQ(spawned, 0) << program;
  int status = 0;
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED comes first. Waiting also
  // ensures that the tool has written all its output before the files are read.
  if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.out = test::ReadBytes(outFile);
  result.err = test::ReadBytes(errFile);
  return result;
}

// The catalog beside the tool, so expected messages follow its wording.
class CliProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test compares against an
    // empty catalog.
    ASSERT_EQ(m_catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }
  // The catalog's label may hold an '&', which the tool's output does not show; it is taken out
  // before the comparison.
  std::string Label(std::string_view key) const {
    std::string label = m_catalog.Lookup(key);
    std::erase(label, '&');
    return label;
  }
  // Gives a path and creates nothing. The names "stdout" and "stderr" are taken by RunCli.
  fs::path File(std::string_view name) const { return m_dir.Path() / name; }

  test::TempDir m_dir;
  NationalStringList m_catalog;
};

// A catalog text as the text file holds it.
std::string FileText(const NationalStringList& catalog, std::string_view key) {
  // Lookup gives UTF-8, while the text file is in Windows code page 1252: a letter outside ASCII
  // is one byte there and would not match as two.
  return Utf8ToCp1252(catalog.Lookup(key));
}

// A hand-written file: part of the header, flag marks, a text with an escape sequence.
std::string FixtureFile(const NationalStringList& catalog) {
  const std::string markPrint = FileText(catalog, "sPrintToggle");
  const std::string markAlarm = FileText(catalog, "sTextAlarmToggle");
  // Text 0 has two lines and both marks, text 1 is empty, and text 2 holds a real escape byte. The
  // two 3s of the header come back in the tests as "3. Swedish" and "60 %" from info, and as a
  // Setup that begins with "33" after a conversion.
  return FileText(catalog, "sFileTopText0") + "VEK-72P /N\r\n" +
         FileText(catalog, "sFileTopText1") + "3\r\n" + FileText(catalog, "sFileTopText2") +
         "3\r\n" + "-- 000 --" + markAlarm + markPrint + "\r\nAB#1C^5\r\nline two\r\n" +
         "-- 001 --\r\n\r\n\r\n" + "-- 002 --\r\nesc\x1B[2J\r\n\r\n";
}

// Another user's link planted in a shared folder where the output goes: `echo x > out`
// would be refused by the kernel, and so is the conversion, which says whose link it is.
TEST_F(CliProcessTest, ConvertRefusesAnotherUsersLinkInASharedFolder) {
  if (!test::CanActAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  }
  test::WriteBytes(File("in.txt"), FixtureFile(m_catalog));
  const fs::path shared = test::SharedFolder(m_dir.Path(), "shared", ::geteuid());
  const fs::path victim = File("victim.txt");
  test::WriteBytes(victim, "victim");
  const fs::path link = shared / "out.txt";
  // The link must belong to the other user, so that user creates it. Without it convert would meet
  // a plain new file name and the test would show nothing, hence ASSERT.
  ASSERT_TRUE(test::RunAsNobody({"/bin/ln", "-s", victim.string(), link.string()}));
  const ProcessResult result = RunCli(m_dir, {"convert", File("in.txt").string(), link.string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find(link.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("nobody"), std::string::npos) << result.err;
  // Unchanged content shows that the output was not written through the link.
  EXPECT_EQ(test::ReadBytes(victim), "victim");
}

TEST_F(CliProcessTest, InfoPrintsProductSetupAndTexts) {
  test::WriteBytes(File("in.txt"), FixtureFile(m_catalog));
  const ProcessResult result = RunCli(m_dir, {"info", File("in.txt").string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string& out = result.out;
  EXPECT_NE(out.find(": VEK-72P /N\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": 3. Swedish\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": 60 %\n"), std::string::npos) << out;
  EXPECT_NE(out.find("000  \"AB#1C^5\"\n     \"line two\"\n     " + Label("sAlarm") + ", " +
                     Label("sPrint") + "\n"),
            std::string::npos)
      << out;
  // Text 1 has two empty lines and is left out of the listing. The newline in the search ties the
  // number to the start of a line.
  EXPECT_EQ(out.find("\n001"), std::string::npos) << out;
  // The escape byte appears as the four characters \x1B, so the terminal does not carry out the
  // sequence that follows it.
  EXPECT_NE(out.find("002  \"esc\\x1B[2J\""), std::string::npos) << out;
}

// 150 texts under a VEK-70 header and texts numbered 200 to 259: the output has no place
// for 50 of them and the load none for 60, so convert stops unless told to leave them out.
TEST_F(CliProcessTest, ConvertRefusesToLeaveTextsOutUnlessTold) {
  std::string file = FileText(m_catalog, "sFileTopText0") + "VEK-70\r\n";
  for (int i = 0; i < 260; ++i) {
    // The gap from 150 to 199 keeps the two losses apart: 100 to 149 load but do not fit the
    // VEK-70, whose last number is 99, while 200 to 259 do not load at all.
    if (i < 150 || i >= 200) {
      file += "-- " + std::to_string(i) + " --\r\ntext " + std::to_string(i) + "\r\n\r\n";
    }
  }
  test::WriteBytes(File("in.txt"), file);
  const std::string notLoaded =
      m_catalog.LookupFormat("sTextsNotLoaded", {std::string{"200 to 259"}});
  const std::string leftOut = m_catalog.LookupFormat(
      "sTextsLeftOut", {std::string{"100 to 149"}, std::string{"VEK-70"}, 99});
  ProcessResult result =
      RunCli(m_dir, {"convert", File("in.txt").string(), File("out.txt").string()});
  EXPECT_EQ(result.exitCode, 1);
  // Both losses must be reported by the same run, so the user learns of them together before
  // deciding.
  EXPECT_NE(result.err.find("dizazuz-cli: " + cli::TerminalLines(notLoaded)), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("dizazuz-cli: " + cli::TerminalLines(leftOut)), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("--accept-changes"), std::string::npos);
  EXPECT_FALSE(fs::exists(File("out.txt")));

  result = RunCli(
      m_dir, {"convert", "--accept-changes", File("in.txt").string(), File("out.txt").string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Permission to go on does not silence the report: the texts left out are still named.
  EXPECT_NE(result.err.find(cli::TerminalLines(leftOut)), std::string::npos) << result.err;
  EXPECT_NE(test::ReadBytes(File("out.txt")).find("text 99\r\n"), std::string::npos);
}

// What the reader had to change of a file is lost in a conversion, so convert refuses it
// unless told; a last text without its empty second line is the user's and converts as is.
TEST_F(CliProcessTest, ConvertRefusesWhatTheReaderChangedUnlessTold) {
  const std::string header = FileText(m_catalog, "sFileTopText0") + "VEK-70\r\n";
  const struct {
    const char* name;
    std::string file;
    int exitCode;
  } cases[] = {
      {"last text ends after its first line", "-- 000 --\r\nzero\r\n\r\n-- 001 --\r\nlast", 0},
      {"separator without digits", "-- 000 --\r\na\r\n\r\n-- --- --\r\nb\r\n\r\n", 1},
      {"line wider than the model", "-- 000 --\r\n" + std::string(21, 'x') + "\r\n\r\n", 1},
      {"texts out of number order", "-- 001 --\r\none\r\n\r\n-- 000 --\r\nzero\r\n\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the output of the case before, so that its existence below tells about this case
    // alone.
    fs::remove(File("out.txt"));
    test::WriteBytes(File("in.txt"), header + c.file);
    ProcessResult result =
        RunCli(m_dir, {"convert", File("in.txt").string(), File("out.txt").string()});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(fs::exists(File("out.txt")), c.exitCode == 0);
    if (c.exitCode == 0) {
      // The incomplete last text is completed on saving: "last" gets its line end and an empty
      // second line, and the short separator is written at full length.
      EXPECT_NE(test::ReadBytes(File("out.txt")).find("-- 001 -------------\r\nlast\r\n\r\n"),
                std::string::npos);
      continue;
    }
    EXPECT_NE(result.err.find("--accept-changes"), std::string::npos) << result.err;
    // This spelling of the option has the same effect here as the --accept-changes that the
    // message names.
    result = RunCli(m_dir, {"convert", "--drop-extra-texts", File("in.txt").string(),
                            File("out.txt").string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(File("out.txt")));
  }
}

TEST_F(CliProcessTest, ConvertSavesWhatItLoaded) {
  test::WriteBytes(File("in.txt"), FixtureFile(m_catalog));
  const ProcessResult result =
      RunCli(m_dir, {"convert", File("in.txt").string(), File("out.txt").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");

  // Reads the result back with the text class in this process, so the check does not rest on the
  // tool's own info command.
  test::ScriptedUi ui;
  TTdTexts texts{ui, m_catalog};
  ASSERT_TRUE(texts.LoadFromFile(File("out.txt"))) << ::testing::PrintToString(ui.infos);
  EXPECT_EQ(texts.ProductIndex, 14);
  // The fixture has three texts, but a loaded set covers the model's full range, 0 to 189. The
  // saved file therefore ends with an empty text 189.
  EXPECT_EQ(texts.Count(), 190);
  EXPECT_EQ(texts.Setup.substr(0, 2), "33");
  EXPECT_EQ(texts.GetEditLine(0, 0), "AB#1C^5");
  EXPECT_EQ(texts.GetLine(0, 1), "line two");
  EXPECT_TRUE(texts.GetPrint(0) && texts.GetAlarm(0));
  EXPECT_EQ(texts.GetLine(2, 0), "esc\x1B[2J");
  const std::string saved = test::ReadBytes(File("out.txt"));
  EXPECT_TRUE(saved.ends_with("-- 189 -------------\r\n\r\n\r\n"));
}

TEST_F(CliProcessTest, ConvertRefusesToWriteOverItsInput) {
  test::WriteBytes(File("in.csv"), "Text,Line 1,Line 2\r\n0,a,b\r\n");
  // The link has another name than the input but leads to it, so comparing the two names as
  // written would not notice that they are one file.
  fs::create_symlink("in.csv", File("link.csv"));
  const ProcessResult result =
      RunCli(m_dir, {"convert", File("in.csv").string(), File("link.csv").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("is the file the texts come from"), std::string::npos) << result.err;
  EXPECT_EQ(test::ReadBytes(File("in.csv")), "Text,Line 1,Line 2\r\n0,a,b\r\n");
}

TEST_F(CliProcessTest, CsvNamesPickTheSpreadsheetFormat) {
  test::WriteBytes(File("in.txt"), FixtureFile(m_catalog));
  // Saving first brings the hand-written file into the form the tool writes, with all numbers and
  // full separators. Only that form can match byte for byte after the way through CSV and back.
  ASSERT_EQ(RunCli(m_dir, {"convert", File("in.txt").string(), File("out.txt").string()}).exitCode,
            0);
  ProcessResult result =
      RunCli(m_dir, {"convert", File("out.txt").string(), File("texts.CSV").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The extension counts in capitals too. The three bytes in front are the UTF-8 byte order mark.
  EXPECT_TRUE(test::ReadBytes(File("texts.CSV")).starts_with("\xEF\xBB\xBFText,Line 1,Line 2"));
  result = RunCli(m_dir, {"convert", File("texts.CSV").string(), File("back.txt").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(test::ReadBytes(File("back.txt")), test::ReadBytes(File("out.txt")));
  result = RunCli(m_dir, {"info", File("texts.CSV").string()});
  EXPECT_NE(result.out.find("000  \"AB#1C^5\""), std::string::npos) << result.out;

  // A refused import writes nothing.
  test::WriteBytes(File("bad.csv"), "Text,Line 1,Line 2\r\n0,a,b\r\n0,c,d\r\n");
  result = RunCli(m_dir, {"convert", File("bad.csv").string(), File("back.txt").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Line 3"), std::string::npos) << result.err;
  EXPECT_EQ(test::ReadBytes(File("back.txt")), test::ReadBytes(File("out.txt")));
}

TEST_F(CliProcessTest, SeparatorComesFromTheOptionOrTheSettings) {
  test::WriteBytes(File("settings.reg"),
                   "REGEDIT4\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]\r\n"
                   "\"CsvSeparator\"=\"semicolon\"\r\n");
  test::WriteBytes(File("in.txt"), FixtureFile(m_catalog));
  // Converts the fixture with the given options and settings and returns the heading row without
  // its line end; the separator can be read from it.
  const auto header = [this](std::vector<std::string> args, const fs::path& settings) {
    args.push_back(File("in.txt").string());
    args.push_back(File("out.csv").string());
    const ProcessResult result = RunCli(m_dir, args, settings);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string csv = test::ReadBytes(File("out.csv"));
    return csv.substr(0, csv.find('\r'));
  };
  const std::string none = "/nonexistent/settings.reg";
  EXPECT_EQ(header({"convert"}, none), "\xEF\xBB\xBFText,Line 1,Line 2,Alarm,Print");
  EXPECT_EQ(header({"convert"}, File("settings.reg")),
            "\xEF\xBB\xBFText;Line 1;Line 2;Alarm;Print");
  // The settings file still says semicolon here, so a tab shows that the option goes before the
  // settings.
  EXPECT_EQ(header({"convert", "--separator", "tab"}, File("settings.reg")),
            "\xEF\xBB\xBFText\tLine 1\tLine 2\tAlarm\tPrint");
  EXPECT_EQ(header({"convert", "--separator=comma"}, File("settings.reg")),
            "\xEF\xBB\xBFText,Line 1,Line 2,Alarm,Print");

  const ProcessResult wrong =
      RunCli(m_dir, {"convert", "--separator", "pipe", File("in.txt").string(), "x.csv"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("--separator takes comma, semicolon or tab, not pipe"),
            std::string::npos)
      << wrong.err;
  EXPECT_NE(RunCli(m_dir, {"--help"}).out.find("--separator comma|semicolon|tab"),
            std::string::npos);
}

TEST_F(CliProcessTest, FailuresPrintTheCatalogMessageAndExitOne) {
  const fs::path missing = File("missing.txt");
  ProcessResult result = RunCli(m_dir, {"info", missing.string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  // Compares the whole error output, so an additional line would fail too: the catalog message,
  // the system's reason in brackets and one line end.
  EXPECT_EQ(result.err,
            cli::TerminalLines(m_catalog.LookupFormat("sFileNotFound", {missing.string()}) + " (" +
                               std::strerror(ENOENT) + ")") +
                "\n");

  result = RunCli(m_dir, {"convert", missing.string(), File("out.txt").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_FALSE(fs::exists(File("out.txt")));

  test::WriteBytes(File("in.txt"), FixtureFile(m_catalog));
  result = RunCli(m_dir, {"convert", File("in.txt").string(), File("no/folder/out.txt").string()});
  EXPECT_EQ(result.exitCode, 1);
  // The message names the file it could not create.
  EXPECT_EQ(result.err, cli::TerminalLines(m_catalog.LookupFormat(
                            "sInvalidFileName", {File("no/folder/out.txt").string()})) +
                            "\n");
}

TEST_F(CliProcessTest, LanguageComesFromTheOptionOrTheSettings) {
  test::WriteBytes(File("settings.reg"),
                   "REGEDIT4\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]\r\n"
                   "\"Language\"=\"Klingon\"\r\n");
  test::WriteBytes(File("in.txt"), FixtureFile(m_catalog));
  // The command line itself is correct, so an unknown language from the settings ends with 1, not
  // with the 2 of a usage error.
  ProcessResult result = RunCli(m_dir, {"info", File("in.txt").string()}, File("settings.reg"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Klingon"), std::string::npos) << result.err;

  // The same settings file no longer matters once the option names a language that exists.
  result = RunCli(m_dir, {"--language", "English", "info", File("in.txt").string()},
                  File("settings.reg"));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  result = RunCli(m_dir, {"--language=Vulcan", "info", File("in.txt").string()});
  EXPECT_EQ(result.exitCode, 2) << "a language asked for on the command line is a usage error";
  EXPECT_NE(result.err.find("unknown language Vulcan; the languages are: English"),
            std::string::npos)
      << result.err;
}

TEST_F(CliProcessTest, WrongCommandLinesAreUsageErrors) {
  // Covers no command at all, too few and too many file names, an unknown command, an option
  // without its value, an unknown option, and a valid option with no command after it.
  const std::vector<std::vector<std::string>> cases{{},
                                                    {"info"},
                                                    {"info", "a", "b"},
                                                    {"convert", "a"},
                                                    {"bogus"},
                                                    {"--language"},
                                                    {"--frobnicate", "info", "x"},
                                                    {"--language", "English"}};
  for (const auto& args : cases) {
    const ProcessResult result = RunCli(m_dir, args);
    EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
    EXPECT_NE(result.err.find("usage: dizazuz-cli"), std::string::npos);
    EXPECT_EQ(result.out, "");
  }
  // Help that was asked for is a result: it goes to standard output with exit code 0, while the
  // same usage text after a mistake goes to standard error.
  const ProcessResult help = RunCli(m_dir, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("usage: dizazuz-cli"));
}

} // namespace
} // namespace dz
