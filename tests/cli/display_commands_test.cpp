// The display commands of the command-line tool, run in this process with the shipped
// message file against a display played in process on a memory line, on a fake clock that
// never waits; the tests that look at the serial line itself run against the display
// simulator on a pseudo-terminal, on a fake clock that gives it real time to answer.

#include "cli/clock_text.h"
#include "cli/display_commands.h"
#include "cli/progress_bar.h"
#include "cli/terminal_ui.h"
#include "cli/text_commands.h"
#include "common/format.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "platform/unique_fd.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/ser2net_server.h"
#include "support/simulated_wire.h"
#include "support/test_paths.h"
#include "texts/csv_file.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace dz::cli {
namespace {

namespace fs = std::filesystem;

// The count of bytes waiting at a pseudo-terminal's slave, seen through a descriptor of
// our own that never reads, so the clock can follow what the tool under test receives.
class SlaveInput {
public:
  // Opening without O_NOCTTY could make the pseudo-terminal this process's controlling terminal.
  // O_NONBLOCK keeps the open from waiting for a line signal.
  explicit SlaveInput(const std::string& path)
      : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY)) {}
  int Waiting() const {
    int waiting = 0;
    // FIONREAD reports the count without taking the bytes, so the tool still receives them. A
    // failed call counts as nothing waiting.
    return ::ioctl(m_fd.Get(), FIONREAD, &waiting) == 0 ? waiting : 0;
  }

private:
  UniqueFd m_fd;
};

class DisplayCommands : public ::testing::Test {
protected:
  explicit DisplayCommands(test::Wire wire = test::Wire::Memory)
      : m_wire(wire), ticks(wire == test::Wire::Pty ? pacedTicks : fakeTicks) {}

  void SetUp() override {
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }
  std::string Text(std::string_view key) const { return catalog.Lookup(key); }

  void StartDisplay(std::uint8_t productIndex, sim::Faults faults = {}) {
    display = test::MakeDisplay(
        m_wire, sim::SimOptions{.model = *sim::ModelOfProduct(productIndex), .faults = faults});
    display->Start();
    if (m_wire == test::Wire::Pty) {
      slave = std::make_unique<SlaveInput>(display->DevicePath());
      pacedTicks.Watch([this] { return slave->Waiting(); });
    }
  }
  // Where the commands' ports talk: the display's lines once there is one.
  DisplayEnvironment Environment() const {
    return DisplayEnvironment{.ticks = ticks,
                              .stopRequested = stop,
                              .progressBar = false,
                              .lines = display ? display->Lines() : OpenSystemLine};
  }

  int Run(std::string_view command, std::vector<std::string> args) {
    out.str("");
    err.str("");
    const CliContext context{ui, catalog, out, err};
    return RunDisplayCommand(context, Environment(), command, args);
  }
  int RunOnDisplay(std::string_view command, std::vector<std::string> args) {
    args.insert(args.end(), {"--port", display->DevicePath()});
    return Run(command, std::move(args));
  }
  // For the commands on files alone: fresh streams each time.
  CliContext Context() {
    out.str("");
    err.str("");
    return CliContext{ui, catalog, out, err};
  }

  // A saved text file for `productIndex` with every kind of character, setup and flags.
  fs::path SavedFile(std::uint8_t productIndex) {
    test::ScriptedUi quiet;
    TTdTexts texts{quiet, catalog};
    // The product comes before the texts because the loop below fills the product's whole range,
    // from 0 to its highest number.
    texts.SetProduct(productIndex, ProductRecord(productIndex).LineWidth);
    for (int t = 0; t <= ProductRecord(productIndex).MaxTextNumber; ++t) {
      // The carriage return divides the two lines of a text. The last two bytes are å and ö in the
      // DOS code page of the texts, so the round trips also cover characters outside ASCII.
      texts.AddText("Nr " + std::to_string(t) + " ^1^2:^3^4\r#A#F \x86\x94");
      // Alarm is on for texts 1, 5, 9 and so on. The verify test relies on text 2 having it off.
      texts.SetAlarm(t, t % 4 == 1);
    }
    // Eight characters and 24 blanks make a setup of 32 characters.
    texts.Setup = "721E1 01" + std::string(24, ' ');
    const fs::path file = dir.Path() / "saved.txt";
    // A function that returns a value cannot use a fatal assertion, so a failed save is recorded
    // and the caller carries on.
    EXPECT_TRUE(texts.SaveToFile(file));
    return file;
  }

  test::TempDir dir;
  NationalStringList catalog;
  test::Wire m_wire;
  test::PacedTicks pacedTicks;
  test::FakeTicks fakeTicks;
  TickSource& ticks;
  std::atomic<bool> stop{false};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  TerminalUi ui{in, err, false, catalog};
  std::unique_ptr<sim::SimulatedDisplay> display;
  std::unique_ptr<SlaveInput> slave; // on the pseudo-terminal
};

// The tests that look at what reached the serial line.
using DisplayCommandsOnPty = test::OnPty<DisplayCommands>;

TEST_F(DisplayCommands, WrittenFileIsReadBackTheSame) {
  StartDisplay(9);
  const fs::path saved = SavedFile(9);
  ASSERT_EQ(RunOnDisplay("write", {saved.string()}), kExitSuccess) << err.str();
  EXPECT_EQ(out.str(), "") << "a write has no result but its exit status";
  EXPECT_NE(err.str().find(Text("sDownloadingDone")), std::string::npos) << err.str();

  const fs::path readBack = dir.Path() / "read.txt";
  ASSERT_EQ(RunOnDisplay("read", {readBack.string()}), kExitSuccess) << err.str();
  // The file read back is compared byte for byte, which covers the header, setup and flags as well
  // as the texts.
  EXPECT_EQ(test::ReadBytes(readBack), test::ReadBytes(saved));
}

// A file without a product line is of the default model, as the editor opens it: its
// texts reach the display whole, not cut to a line width of nothing.
TEST_F(DisplayCommands, AFileWithoutAProductLineIsWrittenAsTheDefaultModel) {
  StartDisplay(kDefaultProductIndex);
  const fs::path file = dir.Path() / "bare.txt";
  test::WriteBytes(file, "-- 000 ----\r\nHello\r\nworld\r\n-- 001 ----\r\nSecond\r\ntext\r\n");
  ASSERT_EQ(RunOnDisplay("write", {file.string()}), kExitSuccess) << err.str();
  const sim::DisplayMemory memory = display->Memory();
  // The display stores lines at their full width of 20: five letters and 15 blanks.
  EXPECT_EQ(memory.texts[0][0], "Hello" + std::string(15, ' '));
  EXPECT_EQ(memory.texts[0][1], "world" + std::string(15, ' '));
  EXPECT_EQ(memory.texts[1][0], "Second" + std::string(14, ' '));

  // Verify has to assume the same default model as write did, or it would report differences in a
  // file just sent.
  ASSERT_EQ(RunOnDisplay("verify", {file.string()}), kExitSuccess) << err.str() << out.str();
}

TEST_F(DisplayCommands, SpreadsheetFilesGoToTheDisplayAndComeBack) {
  StartDisplay(9);
  test::ScriptedUi quiet;
  TTdTexts texts{quiet, catalog};
  // The saved text file serves as the source of the spreadsheet, so the same characters, setup and
  // flags pass through the second format.
  ASSERT_TRUE(texts.LoadFromFile(SavedFile(9)));
  const fs::path sent = dir.Path() / "sent.csv";
  ASSERT_TRUE(SaveCsvFile(texts, sent, quiet, catalog));
  ASSERT_EQ(RunOnDisplay("write", {sent.string()}), kExitSuccess) << err.str();

  const fs::path readBack = dir.Path() / "read.csv";
  ASSERT_EQ(RunOnDisplay("read", {readBack.string()}), kExitSuccess) << err.str();
  EXPECT_EQ(test::ReadBytes(readBack), test::ReadBytes(sent));
}

// What a display shows must come back to it unchanged through a file: a normal "#" does,
// as "##"; a normal "^" cannot, and the read says which texts lose it.
TEST_F(DisplayCommands, ReadNamesTheTextsWhoseCaretTheFileCannotKeep) {
  StartDisplay(5);
  // This is a copy of the display's memory; the changes count only after SetMemory below.
  sim::DisplayMemory memory = display->Memory();
  memory.texts[3][0] = FitToWidth(20, "a^b");
  memory.texts[4][1] = FitToWidth(20, "Pump #1");
  display->SetMemory(memory);

  const fs::path file = dir.Path() / "read.txt";
  ASSERT_EQ(RunOnDisplay("read", {file.string()}), kExitSuccess) << err.str();
  // The message is built with 003 alone, since text 004 keeps its hash and has no place in the
  // list.
  EXPECT_NE(err.str().find(FormatOrRaw(Text("sCaretNotSaved"), {std::string{"003"}}) + "\n"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), FormatOrRaw(Text("sTextsSavedAs"), {file.string()}) + "\n");
  // The blanks that filled the line to 20 are cut off in the file, so the line ends straight after
  // the 1.
  EXPECT_NE(test::ReadBytes(file).find("\r\nPump ##1\r\n"), std::string::npos);

  ASSERT_EQ(RunOnDisplay("write", {file.string()}), kExitSuccess) << err.str();
  EXPECT_EQ(display->Memory().texts[4][1], FitToWidth(20, "Pump #1"));
  // In the file the caret and the letter after it are read as a code, so "a^b" returns to the
  // display as "ab".
  EXPECT_EQ(display->Memory().texts[3][0], FitToWidth(20, "ab"));
}

TEST_F(DisplayCommands, InformationLinesGoToTheErrorStreamAndTheResultToTheOutput) {
  StartDisplay(9);
  ASSERT_EQ(RunOnDisplay("detect", {}), kExitSuccess) << err.str();
  // The expected lines are compared with the start of the error stream and the closing line with
  // its end, which leaves room for other lines between them.
  const std::string expected =
      FormatOrRaw(Text("sInfoOpeningPort"), {display->DevicePath()}) + "\n" +
      Text("sInfoReadingProductType") + "\n" + Text("sInfoFound") + "\n" +
      FormatOrRaw(Text("sInfoProductType"), {std::string{"VEK-72"}}) + "\n";
  EXPECT_EQ(err.str().substr(0, expected.size()), expected);
  EXPECT_TRUE(
      err.str().ends_with(FormatOrRaw(Text("sInfoClosingPort"), {display->DevicePath()}) + "\n"))
      << err.str();
  // The output has the bare product name, so a script can use it without picking it out of the
  // messages.
  EXPECT_EQ(out.str(), "VEK-72\n");
}

// A stable by-id name is named as given, never as a COM number; the same device under a
// second name in one run is refused before either is opened.
TEST_F(DisplayCommands, AByIdPortIsNamedAsGivenAndASecondNameForItIsRefused) {
  StartDisplay(9);
  const fs::path byId = dir.Path() / "serial" / "by-id" / "usb-Sim_Display_A1-if00-port0";
  fs::create_directories(byId.parent_path());
  // The link gives the simulator's port a second name, so the two paths differ while the device is
  // the same.
  fs::create_symlink(display->DevicePath(), byId);
  ASSERT_EQ(Run("detect", {"--port", byId.string()}), kExitSuccess) << err.str();
  EXPECT_TRUE(err.str().starts_with(FormatOrRaw(Text("sInfoOpeningPort"), {byId.string()}) + "\n"))
      << err.str();
  EXPECT_TRUE(err.str().ends_with(FormatOrRaw(Text("sInfoClosingPort"), {byId.string()}) + "\n"))
      << err.str();
  EXPECT_EQ(out.str(), "VEK-72\n");

  // The number of commands the display has heard so far is kept; if it is unchanged after the
  // refusals, no port was spoken to.
  const std::size_t heard = display->Log().commands.size();
  EXPECT_EQ(Run("detect", {"--port", display->DevicePath(), "--port", byId.string()}), kExitUsage);
  EXPECT_EQ(err.str(), "dizazuz-cli: " + display->DevicePath() + " and " + byId.string() +
                           " are the same port\n");
  EXPECT_EQ(display->Log().commands.size(), heard);

  // With --json the refusal is a usage error object on the output too, as for one port.
  EXPECT_EQ(Run("detect", {"--port", display->DevicePath(), "--port", byId.string(), "--json"}),
            kExitUsage);
  EXPECT_EQ(out.str(), "{\"error\":{\"code\":\"usage\",\"message\":\"" + display->DevicePath() +
                           " and " + byId.string() + " are the same port\"}}\n");
  // COM0 is no valid port name, so this refusal is about a single name and not about two names for
  // one device. Only the start of its message is checked.
  EXPECT_EQ(Run("detect", {"--port", display->DevicePath(), "--port", "COM0", "--json"}),
            kExitUsage);
  EXPECT_TRUE(out.str().starts_with("{\"error\":{\"code\":\"usage\",\"message\":\"PORT must"))
      << out.str();
  EXPECT_EQ(display->Log().commands.size(), heard);
}

// What loading the file changed is a note: a port that then fails (the changes accepted) is
// named by its own failure, on one port and on several.
TEST_F(DisplayCommands, AFailedPortIsNamedByItsFailureNotByANoteOnTheFile) {
  const fs::path file = dir.Path() / "out-of-order.txt";
  test::WriteBytes(file, "-- 001 --\r\none\r\n\r\n-- 000 --\r\nzero\r\n\r\n");
  const std::string first = (dir.Path() / "no-such-tty-1").string();
  const std::string second = (dir.Path() / "no-such-tty-2").string();
  for (const auto& ports :
       {std::vector<std::string>{first}, std::vector<std::string>{first, second}}) {
    for (const char* command : {"write", "verify"}) {
      SCOPED_TRACE(std::string{command} + " on " + std::to_string(ports.size()));
      std::vector<std::string> args{file.string(), "--json", "--accept-changes"};
      for (const std::string& port : ports) {
        args.insert(args.end(), {"--port", port});
      }
      EXPECT_EQ(Run(command, args), kExitFailure);
      EXPECT_NE(err.str().find("out of order"), std::string::npos) << "the note is still said";
      EXPECT_EQ(out.str().find("out of order"), std::string::npos) << out.str();
      EXPECT_EQ(out.str().find("\"message\":\"\""), std::string::npos) << out.str();
      const std::string results = out.str();
      EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), static_cast<long>(ports.size()));
    }
  }
}

TEST_F(DisplayCommands, StopRequestEndsAWriteBeforeTheFirstTextAndAReadAfterIt) {
  StartDisplay(9);
  const fs::path saved = SavedFile(9);
  // The request is set before the first command and is not reset, so it also applies to the read
  // below.
  stop = true;
  EXPECT_EQ(RunOnDisplay("write", {saved.string()}), kExitFailure);
  EXPECT_NE(err.str().find("stopped"), std::string::npos) << err.str();
  // A write looks at the request before it sends a text, so it reports 0 of 190. The read below
  // reports 1 of 190, as it looks after a text has come in.
  EXPECT_NE(err.str().find(catalog.LookupFormat("sStoppedAfter", {0, 190})), std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find(Text("sDownloadingDone")), std::string::npos) << "a stop is no finish";
  const auto commands = display->Log().commands;
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x84), 0);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x87), 1);

  const fs::path target = dir.Path() / "kept.txt";
  // The temporary stream closes at the end of the statement, so "old" is in the file before the
  // read starts.
  std::ofstream{target} << "old";
  EXPECT_EQ(RunOnDisplay("read", {target.string()}), kExitFailure);
  EXPECT_NE(err.str().find("was not written"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(catalog.LookupFormat("sStoppedAfter", {1, 190})), std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find(Text("sUploadingDone")), std::string::npos) << "a stop is no finish";
  // A read that is stopped leaves the target as it was, not cut short or half filled.
  EXPECT_EQ(test::ReadBytes(target), "old");
}

// A display's graphics have no place in the texts' code page: the read names the texts that
// lost them, so writing the file back does not change the display in silence.
TEST_F(DisplayCommands, ReadNamesTheTextsWhoseGraphicsTheFileCannotKeep) {
  StartDisplay(5);
  sim::DisplayMemory memory = display->Memory();
  memory.texts[6][0] = FitToWidth(20, "Level \xB0\xB1\xB2\xDB");
  // A question mark typed by a user is an ordinary character, not a sign of a lost one, so text
  // 008 must not be named.
  memory.texts[8][1] = FitToWidth(20, "Why?");
  display->SetMemory(memory);
  const fs::path file = dir.Path() / "read.txt";
  ASSERT_EQ(RunOnDisplay("read", {file.string()}), kExitSuccess) << err.str();
  EXPECT_NE(err.str().find(FormatOrRaw(Text("sCharactersNotKept"), {std::string{"006"}})),
            std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find("008"), std::string::npos) << err.str();
}

// The file writes a normal "#" as "##"; the display reads it back as the normal "#" it was
// sent, which is the same on the display.
TEST_F(DisplayCommands, VerifyFindsANormalHashEqualToItself) {
  StartDisplay(5);
  test::ScriptedUi quiet;
  TTdTexts texts{quiet, catalog};
  texts.SetProduct(5);
  // The first line has a doubled hash before a digit, the second a single hash with a digit and
  // then a doubled one, so verify has to tell the two uses apart.
  texts.AddText("Room ##5\r#1 ##");
  const fs::path file = dir.Path() / "hash.txt";
  ASSERT_TRUE(texts.SaveToFile(file));
  ASSERT_EQ(RunOnDisplay("write", {file.string()}), kExitSuccess) << err.str();
  EXPECT_EQ(RunOnDisplay("verify", {file.string()}), kExitSuccess) << out.str();
  EXPECT_EQ(out.str(), "");
}

// Texts the display has no place for stop write and verify before the port is opened, unless
// the caller agrees to leave them out.
TEST_F(DisplayCommandsOnPty, WriteAndVerifyRefuseToLeaveTextsOut) {
  StartDisplay(5);
  test::ScriptedUi quiet;
  TTdTexts texts{quiet, catalog};
  texts.SetProduct(6); // VEK-71: texts 0 to 199
  for (int t = 0; t < 120; ++t) {
    texts.AddText("text " + std::to_string(t) + "\r");
  }
  const fs::path file = dir.Path() / "many.txt";
  ASSERT_TRUE(texts.SaveToFile(file));
  std::string bytes = test::ReadBytes(file);
  bytes.replace(bytes.find("VEK-71"), 6, "VEK-70");
  test::WriteBytes(file, bytes);
  const std::string leftOut =
      FormatOrRaw(Text("sTextsLeftOut"), {std::string{"100 to 119"}, std::string{"VEK-70"}, 99LL});
  for (const char* command : {"write", "verify"}) {
    EXPECT_EQ(RunOnDisplay(command, {file.string()}), kExitFailure) << command;
    EXPECT_NE(err.str().find(leftOut), std::string::npos) << err.str();
    EXPECT_EQ(slave->Waiting(), 0) << "nothing was sent";
  }
  const CliContext dropping{ui, catalog, out, err, true};
  err.str("");
  const std::vector<std::string> args{file.string(), "--port", display->DevicePath()};
  EXPECT_EQ(RunDisplayCommand(dropping, Environment(), "write", args), kExitSuccess) << err.str();
  EXPECT_EQ(display->Memory().texts[99][0], FitToWidth(20, "text 99"));
}

// ß and ° reach the display as digits: write and verify name them and stop before the port
// is opened, unless told to go on.
TEST_F(DisplayCommandsOnPty, WriteAndVerifyRefuseCharactersTheDisplayCannotShow) {
  StartDisplay(5);
  const fs::path file = dir.Path() / "german.txt";
  test::WriteBytes(file, Utf8ToCp1252(Text("sFileTopText0")) + "VEK-70\r\n-- 000 --\r\nStra\xE1"
                                                               "e 20\xF8"
                                                               "C\r\n\r\n");
  for (const char* command : {"write", "verify"}) {
    EXPECT_EQ(RunOnDisplay(command, {file.string()}), kExitFailure) << command;
    EXPECT_NE(err.str().find("Text 000, line 1, column 5, \"ß\""), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Text 000, line 1, column 10, \"°\""), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--allow-undisplayable"), std::string::npos) << err.str();
    EXPECT_EQ(slave->Waiting(), 0) << "nothing was sent";
  }
  // The refusal is the port's result like any failure: on the output with --json, and in
  // the record.
  const fs::path record = dir.Path() / "record.jsonl";
  EXPECT_EQ(RunOnDisplay("write", {file.string(), "--json", "--record", record.string()}),
            kExitFailure);
  EXPECT_NE(out.str().find("\"result\":\"failed\""), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("\"message\":\"\""), std::string::npos) << "says why: " << out.str();
  const std::string recorded = test::ReadBytes(record);
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 1) << recorded;
  EXPECT_NE(recorded.find("\"result\":\"failed\""), std::string::npos) << recorded;
  EXPECT_EQ(slave->Waiting(), 0) << "nothing was sent";

  EXPECT_EQ(RunOnDisplay("write", {file.string(), "--allow-undisplayable"}), kExitSuccess)
      << err.str();
  EXPECT_EQ(display->Memory().texts[0][0], FitToWidth(20, "Stra\xE1"
                                                          "e 20\xF8"
                                                          "C"))
      << "sent as the user insisted";
}

TEST_F(DisplayCommands, VerifyReportsEachDifferenceAndNeverWritesTheFile) {
  StartDisplay(9);
  const fs::path saved = SavedFile(9);
  const std::string bytes = test::ReadBytes(saved);
  ASSERT_EQ(RunOnDisplay("write", {saved.string()}), kExitSuccess) << err.str();

  EXPECT_EQ(RunOnDisplay("verify", {saved.string()}), kExitSuccess) << err.str();
  EXPECT_EQ(out.str(), "");

  sim::DisplayMemory memory = display->Memory();
  // Index 1 is the second line and index 0 its first character, where the saved file has the
  // variable digit A.
  memory.texts[5][1][0] = '\xFB'; // the variable digit B
  // Text 2 was saved with its alarm off, so setting the bit makes exactly one flag differ.
  memory.parameters[2] |= kFlagAlarm;
  display->SetMemory(memory);
  EXPECT_EQ(RunOnDisplay("verify", {saved.string()}), kExitDifferences) << err.str();
  EXPECT_EQ(out.str(),
            "002 " + Text("sDiffAlarm") + ": " + Text("sColumnFile") + " \"" + Text("sDiffOff") +
                "\", " + Text("sColumnDisplay") + " \"" + Text("sDiffOn") + "\"\n" + "005 " +
                FormatOrRaw(Text("sDiffLine"), {2LL}) + ": " + Text("sColumnFile") +
                " \"#A#F \u00E5\u00F6\", " + Text("sColumnDisplay") + " \"#B#F \u00E5\u00F6\"\n");

  // A display that does not answer is a failure and not a difference: the status is another one
  // and the output stays empty, so a script cannot take it for a result.
  display->SetFaults({.silent = true});
  EXPECT_EQ(RunOnDisplay("verify", {saved.string()}), kExitFailure);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find(TerminalLines(ExpandLineBreaks(
                catalog.LookupFormat("sNotAbleToReadDspType", {display->DevicePath()})))),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("the comparison could not be made"), std::string::npos) << err.str();
  EXPECT_EQ(test::ReadBytes(saved), bytes);
}

TEST_F(DisplayCommands, EveryFaultEndsWithItsMessageOnErrorAndExitOne) {
  struct Case {
    const char* name;
    std::uint8_t model;
    sim::Faults faults;
    const char* command;
    std::function<std::string(const std::string& port)> message;
  };
  const std::vector<Case> cases{
      {"refused text",
       9,
       {.nakText = 3},
       "write",
       [&](const std::string& port) {
         return FormatOrRaw(Text("sNotAbleToDownloadMsg"), {3LL, port});
       }},
      {"wrong number",
       9,
       {.wrongTextNumber = true},
       "read",
       [&](const std::string& port) {
         return FormatOrRaw(Text("sNotAbleToUploadMsg"), {port}) + "0";
       }},
      {"line dropped",
       9,
       {.dropAfterTexts = 4},
       "read",
       [&](const std::string& port) { return FormatOrRaw(Text("sLineGone"), {port}); }},
      {"incompatible", 13, {}, "write", [](const std::string&) { return std::string{"VEK-72P"}; }},
      {"silent",
       9,
       {.silent = true},
       "detect",
       [&](const std::string& port) {
         return ExpandLineBreaks(FormatOrRaw(Text("sNotAbleToReadDspType"), {port}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartDisplay(c.model == 13 ? 9 : c.model, c.faults);
    std::vector<std::string> args;
    if (std::string_view{c.command} != "detect") {
      args.push_back(std::string{c.command} == "write" ? SavedFile(c.model).string()
                                                       : (dir.Path() / "out.txt").string());
    }
    EXPECT_EQ(RunOnDisplay(c.command, args), kExitFailure);
    EXPECT_NE(err.str().find(TerminalLines(c.message(display->DevicePath()))), std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(dir.Path() / "out.txt"));
  }
}

// A line that goes away in the middle (the simulator closes its pseudo-terminal, as an
// unplugged adapter does) is named as gone, with the port, and the run tells how far it
// came, writing and reading alike.
TEST_F(DisplayCommandsOnPty, DroppedLineIsNamedAndTellsHowFarTheTransferCame) {
  for (const char* command : {"write", "read"}) {
    SCOPED_TRACE(command);
    StartDisplay(5, {.dropAfterTexts = 3});
    const fs::path file = std::string{command} == "write" ? SavedFile(5) : dir.Path() / "out.txt";
    EXPECT_EQ(RunOnDisplay(command, {file.string()}), kExitFailure);
    const std::string said = err.str();
    const std::size_t gone =
        said.find(TerminalLines(FormatOrRaw(Text("sLineGone"), {display->DevicePath()})));
    ASSERT_NE(gone, std::string::npos) << said;
    EXPECT_NE(said.find(FormatOrRaw(Text("sStoppedAfter"), {3LL, 100LL}), gone), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Operation aborted"), said.find("(Operation aborted"))
        << "the port's own words only follow the reason: " << said;
  }
}

// A model without a clock is named as such once it named itself; the clock is never asked,
// and a display that answers is never called unreachable.
TEST_F(DisplayCommands, ClockOfAModelWithoutOneSaysSo) {
  StartDisplay(5); // VEK-70
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--set"}}) {
    EXPECT_EQ(RunOnDisplay("clock", args), kExitFailure);
    EXPECT_NE(err.str().find(display->DevicePath() + ": " +
                             FormatOrRaw(Text("sModelHasNoClock"), {std::string{"VEK-70"}})),
              std::string::npos)
        << err.str();
    for (const char* unreachable : {"sConnectionError", "sNoConnection"}) {
      EXPECT_EQ(err.str().find(TerminalLines(Text(unreachable))), std::string::npos) << err.str();
    }
  }
  const std::vector<std::uint8_t>& sent = display->Log().commands;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x88) + std::count(sent.begin(), sent.end(), 0x89),
            0);
}

TEST_F(DisplayCommands, PortThatCannotBeOpenedSaysWhy) {
  EXPECT_EQ(Run("detect", {"--port", "/nonexistent/ttyUSB7"}), kExitFailure);
  // The system's own reason follows the last colon. It is left out of the comparison because its
  // wording belongs to the platform.
  EXPECT_NE(err.str().find(catalog.LookupFormat("sNotAbleToOpenComPort",
                                                {std::string{"/nonexistent/ttyUSB7"}}) +
                           "\nUnable to open com port: "),
            std::string::npos)
      << err.str();
}

TEST_F(DisplayCommands, WrongCommandLinesAreUsageErrors) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"write", {"file.txt"}},
      {"write", {"--port", "COM1"}},
      {"read", {"a.txt", "b.txt", "--port", "COM1"}},
      {"verify", {"--port", "COM1"}},
      {"detect", {"--port"}},
      {"detect", {"--port", "COM0"}},
      {"detect", {"--port", "COM21"}}, // past the ports the program numbers
      {"detect", {"--port", "ttyUSB0"}},
      {"detect", {"--port", "COM1", "--set"}},
      {"ports", {"extra"}},
  };
  for (const auto& [command, args] : cases) {
    SCOPED_TRACE(command + " " + ::testing::PrintToString(args));
    EXPECT_EQ(Run(command, args), kExitUsage);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
  }
}

TEST_F(DisplayCommands, ClockIsSetFromThisComputerAndReadBack) {
  StartDisplay(9);
  ASSERT_EQ(RunOnDisplay("clock", {"--set"}), kExitSuccess) << err.str();
  EXPECT_NE(err.str().find(Text("sTimeDownloaded")), std::string::npos);
  // Only the part of the catalog text before its first placeholder is compared, since the time
  // that follows is not known beforehand.
  EXPECT_TRUE(out.str().starts_with(Text("sClockSetTo").substr(0, Text("sClockSetTo").find('%'))))
      << out.str();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The clock is set to local time, so the comparison uses localtime_r. Day and hour are compared
  // and the minute is not, as it may pass between the command and the check.
  EXPECT_EQ(display->Clock().day, local.tm_mday);
  EXPECT_EQ(display->Clock().hour, local.tm_hour);

  ASSERT_EQ(RunOnDisplay("clock", {}), kExitSuccess) << err.str();
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  EXPECT_NE(out.str().find(Text("sCurrentTdTime") + " " + today), std::string::npos) << out.str();
}

TEST(ClockText, TwoYearDigitsAndImpossibleReadings) {
  const NationalStringList catalog{};
  const std::string weekday = catalog.Lookup("sWD");
  // Two-digit years from 96 up belong to the 1900s and lower ones to the 2000s: 95 becomes 2095,
  // 96 becomes 1996 and 24 becomes 2024.
  EXPECT_EQ(
      cli::DisplayTimeText(
          {.year = 95, .month = 12, .day = 31, .hour = 23, .minute = 59, .dayOfWeek = 7}, catalog),
      "2095-12-31 23:59:00" + weekday + "7");
  EXPECT_EQ(
      cli::DisplayTimeText(
          {.year = 96, .month = 2, .day = 29, .hour = 0, .minute = 0, .dayOfWeek = 4}, catalog),
      "1996-02-29 00:00:00" + weekday + "4");
  // 1996 was a leap year and 1997 was not, so 29 February is a date above and an error here. An
  // error text has no weekday.
  EXPECT_EQ(
      cli::DisplayTimeText({.year = 97, .month = 2, .day = 29, .hour = 7, .minute = 5}, catalog),
      "Date/Time error : 1997-02-29 07:05:00");
  // Impossible values are shown as received, not limited to a valid range, so the reader sees what
  // the display sent.
  EXPECT_EQ(
      cli::DisplayTimeText({.year = 24, .month = 13, .day = 1, .hour = 25, .minute = 61}, catalog),
      "Date/Time error : 2024-13-1 25:61:00");
}

TEST(ProgressBar, DrawsInPlaceOnATerminalAndALineAQuarterOtherwise) {
  std::ostringstream terminal;
  cli::ProgressBar bar{terminal, true};
  bar.Show(5, 10, "5 of 10");
  bar.Clear();
  // Half of the 30 cells are filled. The drawn line has 40 characters, 32 for the bar with its
  // brackets and 8 for the blank and "5 of 10", so Clear writes 40 blanks over it and returns to
  // the start.
  EXPECT_EQ(terminal.str(), "\r[" + std::string(15, '#') + std::string(15, ' ') + "] 5 of 10\r" +
                                std::string(40, ' ') + "\r");

  std::ostringstream pipe;
  cli::ProgressBar lines{pipe, false};
  for (int index = 0; index <= 10; ++index) {
    lines.Show(index, 10, std::to_string(index) + " of 10");
  }
  lines.Clear();
  // Away from a terminal a line appears at the start and on reaching each quarter. For 10 steps
  // these lie at 2.5, 5, 7.5 and 10, so the lines come at 3, 5, 8 and 10. Clear adds nothing here.
  EXPECT_EQ(pipe.str(), "0 of 10\n3 of 10\n5 of 10\n8 of 10\n10 of 10\n");
}

// The protocol trace of a write and a read, clean and with each fault a line meets,
// against the traces kept beside this test (times masked, the simulator's device named
// PORT). DIZAZUZ_UPDATE_TRACES=1 writes them anew. A trace never changes the run: the
// same run without it ends the same and says the same.
class ProtocolTraces : public DisplayCommands {
protected:
  static std::string Masked(std::string trace, const std::string& device) {
    for (std::size_t at = 0; (at = trace.find(device, at)) != std::string::npos;) {
      trace.replace(at, device.size(), "PORT");
    }
    std::string masked;
    std::istringstream lines{trace};
    for (std::string line; std::getline(lines, line);) {
      const std::size_t ms = line.find(" ms ");
      masked += (ms == std::string::npos ? line : "T" + line.substr(ms)) + '\n';
    }
    return masked;
  }
};

TEST_F(ProtocolTraces, WriteAndReadTraceEveryByteAndEvent) {
  struct Case {
    const char* name;
    sim::Faults faults;
  };
  const std::vector<Case> cases{
      {"clean", {}},
      {"nak", {.nakText = 2}},
      {"stray-byte", {.strayByte = true}},
      {"silent", {.silent = true}},
      {"dropped", {.dropAfterTexts = 3}},
  };
  const fs::path saved = SavedFile(5);
  const fs::path goldenDir = test::SourceDir() / "tests" / "cli" / "traces";
  const bool update = std::getenv("DIZAZUZ_UPDATE_TRACES") != nullptr;
  for (const Case& c : cases) {
    for (const char* command : {"write", "read"}) {
      const std::string name = std::string{command} + "-" + c.name;
      SCOPED_TRACE(name);
      const fs::path file = std::string{command} == "write" ? saved : dir.Path() / "read.txt";
      StartDisplay(5, c.faults);
      const int plainExit = RunOnDisplay(command, {file.string()});
      const std::string plainSaid = Masked(err.str(), display->DevicePath());
      const std::string plainRead = fs::exists(file) ? test::ReadBytes(file) : "";
      if (std::string{command} == "read") {
        fs::remove(file);
      }

      StartDisplay(5, c.faults);
      const fs::path traceFile = dir.Path() / (name + ".trace");
      EXPECT_EQ(RunOnDisplay(command, {file.string(), "--trace", traceFile.string()}), plainExit);
      EXPECT_EQ(Masked(err.str(), display->DevicePath()), plainSaid);
      EXPECT_EQ(fs::exists(file) ? test::ReadBytes(file) : "", plainRead);
      const std::string trace = Masked(test::ReadBytes(traceFile), display->DevicePath());
      const fs::path golden = goldenDir / (name + ".trace");
      if (update) {
        fs::create_directories(goldenDir);
        test::WriteBytes(golden, trace);
      }
      EXPECT_EQ(trace, test::ReadBytes(golden));
      if (std::string{command} == "read") {
        fs::remove(file);
      }
    }
  }
}

// doctor on a port checks the way to it and then the display on it; a port nothing
// listens on fails, in JSON too, with exit status 1.
TEST_F(DisplayCommands, DoctorChecksThePortAndTheDisplayOnIt) {
  StartDisplay(5);
  EXPECT_EQ(RunOnDisplay("doctor", {}), kExitSuccess) << out.str() << err.str();
  EXPECT_NE(out.str().find("ok      identify request on " + display->DevicePath() +
                           ": the display answered: VEK-70"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("failed"), std::string::npos) << out.str();

  const std::string closed = "socket://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
  EXPECT_EQ(Run("doctor", {"--port", closed, "--json"}), kExitFailure);
  const nlohmann::json report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["result"], "failed");
  EXPECT_EQ(report["checks"].back()["result"], "failed");
  EXPECT_NE(report["checks"].back()["advice"].get<std::string>().find("server runs"),
            std::string::npos);
}

// A trace file that cannot be made is said, and the transfer goes on as without it.
TEST_F(ProtocolTraces, UnwritableTraceFileIsSaidAndDoesNotFailTheRun) {
  StartDisplay(5);
  const fs::path nowhere = dir.Path() / "missing" / "t.trace";
  EXPECT_EQ(RunOnDisplay("detect", {"--trace", nowhere.string()}), kExitSuccess) << err.str();
  EXPECT_NE(err.str().find("the trace file " + nowhere.string() + " cannot be written"),
            std::string::npos)
      << err.str();
}

constexpr std::uint8_t kVek72P = 13;
constexpr std::uint8_t kVek91 = 45;

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct FileCase {
  const char* name;
  std::string file; // its name decides the format
  std::string bytes;
  std::uint8_t display = kVek72P;
  std::string note{};      // what the load says (a part of it); empty: nothing to say
  std::string firstLine{}; // accepted: text 0's first line as the display holds it
};

// One verdict on every file: a file its reader had to change, or that holds no texts, is
// refused by every command with the same note, and a display is left as it was; a file read
// whole (UTF-8, a model the window's selector does not list) reaches the display as it is.
TEST_F(DisplayCommands, EveryCommandGivesTheSameVerdictOnEachFile) {
  const std::string example = test::ReadBytes(test::SourceDir() / "examples" / "texts-en.txt");
  std::mt19937 random{3};
  std::string noise;
  for (int i = 0; i < 3000; ++i) {
    noise += static_cast<char>(random() & 0xFF);
  }
  // What a person's editor makes of the German example: iconv -f CP850 -t UTF-8.
  const std::string utf8 =
      Cp850ToUtf8(test::ReadBytes(test::SourceDir() / "examples" / "texte-de.txt"));
  const std::string heizhaus = std::string("  Heizhaus S\x81"
                                           "d") +
                               std::string(6, ' ');
  const std::string vek91 = "PRODUCT TYPE = VEK-91\r\n-- 000 --\r\nABCDEFGHIJKLMNOPQRSTUVWX\r\n"
                            "123456789012345678901234\r\n";
  const FileCase cases[] = {
      {"one line deleted", "deleted.txt", Replaced(example, "Ready\r\n", ""), kVek72P,
       "missing or extra near line 11"},
      {"one line added", "added.txt", Replaced(example, "Ready\r\n", "Ready\r\nagain\r\n"), kVek72P,
       "missing or extra near line 13"},
      {"a line too wide", "wide.txt",
       Replaced(example, "Burner running", "Burner running in stage two"), kVek72P,
       "longer than the 20 characters"},
      {"a lone # at a line's end", "end.txt", Replaced(example, "Ready", "Press #"), kVek72P,
       "line 10, column 7"},
      {"a lone # in a line", "middle.txt", Replaced(example, "Ready", "Room #b, 50%"), kVek72P,
       "line 10, column 6"},
      {"a lone ^", "caret.txt", Replaced(example, "Ready", "Smile ^_^"), kVek72P,
       "line 10, column 7"},
      {"UTF-8 without a byte-order mark", "utf8.txt", utf8, kVek72P, "UTF-8", heizhaus},
      {"UTF-8 with a byte-order mark", "bom.txt", "\xEF\xBB\xBF" + utf8, kVek72P, "UTF-8",
       heizhaus},
      {"an unknown model name", "model.txt", Replaced(example, "VEK-72P", "VEK-72X"), kVek72P,
       "\"VEK-72X\""},
      {"a spreadsheet of another program", "texts.xlsx",
       std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml", kVek72P,
       "is not a file of display texts"},
      {"random bytes", "random.txt", noise, kVek72P, "is not a file of display texts"},
      {"a 0-byte file", "empty.txt", "", kVek72P, "is empty"},
      {"a VEK-91 file with 24-character lines", "vek91.txt", vek91, kVek91, "",
       "ABCDEFGHIJKLMNOPQRSTUVWX"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.Path() / c.file;
    test::WriteBytes(file, c.bytes);
    StartDisplay(c.display);
    const sim::DisplayMemory before = display->Memory();
    const bool accepted = !c.firstLine.empty();
    const int refused = accepted ? kExitSuccess : kExitFailure;

    EXPECT_EQ(RunInfo(Context(), file), refused);
    EXPECT_NE(err.str().find(c.note), std::string::npos) << err.str();
    const fs::path converted = dir.Path() / "converted.txt";
    fs::remove(converted);
    EXPECT_EQ(RunConvert(Context(), file, converted, CsvSeparator::Comma), refused);
    EXPECT_EQ(fs::exists(converted), accepted);
    EXPECT_EQ(RunOnDisplay("write", {file.string()}), refused) << err.str();
    EXPECT_NE(err.str().find(c.note), std::string::npos) << err.str();
    EXPECT_EQ(RunOnDisplay("verify", {file.string()}), refused) << err.str();

    const sim::DisplayMemory after = display->Memory();
    if (accepted) {
      EXPECT_EQ(after.texts[0][0], c.firstLine);
    } else {
      EXPECT_EQ(after.texts, before.texts) << "a refused file reaches no display";
      EXPECT_EQ(after.setup, before.setup);
    }
  }
}

// Taken as read on the user's word, the texts sent are not the file's: the record does not
// vouch for the file's bytes.
TEST_F(DisplayCommands, TextsAcceptedAsReadAreRecordedWithoutTheFilesHash) {
  const std::string example = test::ReadBytes(test::SourceDir() / "examples" / "texts-en.txt");
  StartDisplay(kVek72P);
  const fs::path record = dir.Path() / "record.jsonl";
  const fs::path whole = dir.Path() / "whole.txt";
  const fs::path deleted = dir.Path() / "deleted.txt";
  test::WriteBytes(whole, example);
  test::WriteBytes(deleted, Replaced(example, "Ready\r\n", ""));
  ASSERT_EQ(RunOnDisplay("write", {whole.string(), "--record", record.string()}), kExitSuccess)
      << err.str();
  ASSERT_EQ(
      RunOnDisplay("write", {deleted.string(), "--record", record.string(), "--accept-changes"}),
      kExitSuccess)
      << err.str();
  // Lines compared only after being cut say nothing of the file's lines: never "ok".
  const fs::path wide = dir.Path() / "wide.txt";
  test::WriteBytes(wide, Replaced(example, "Burner running", "Burner running in stage two"));
  EXPECT_EQ(RunOnDisplay("write", {wide.string(), "--accept-changes"}), kExitSuccess) << err.str();
  EXPECT_EQ(RunOnDisplay("verify", {wide.string(), "--accept-changes"}), kExitDifferences);
  const std::string lines = test::ReadBytes(record);
  const auto second = lines.find('\n') + 1;
  EXPECT_EQ(lines.substr(0, second).find("\"sha256\":null"), std::string::npos) << lines;
  EXPECT_NE(lines.substr(second).find("\"sha256\":null"), std::string::npos) << lines;
}

} // namespace
} // namespace dz::cli
