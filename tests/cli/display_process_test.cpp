// The built dizazuz-cli against the built dizazuz-sim, each in a process of its own, on
// the system's clock: the commands that take a few exchanges, Ctrl-C in a write, and the
// faults that show early. (Whole transfers take their real time of about 0.2 s a text;
// the in-process tests run them on a fast clock.)

#include "common/format.h"
#include "language/national_strings.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Runs the command line tool against a simulated display as separate programs, and judges a run by
// its exit code, its two output streams and the files it leaves. A test that needs a display calls
// StartDisplay first, because the device path it returns is what Cli then passes on as the port.
// Expected wording comes from the catalog that SetUp opens in English, and Cli forces the same
// language, so both sides quote the same strings.
extern char** environ;

namespace dz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using test::Child;

class DisplayProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test compares output with
    // strings from a catalog that did not open.
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  // Starts a simulator and returns the device it serves.
  std::string StartDisplay(std::vector<std::string> options) {
    // The program path goes first as the child's argument zero; the caller's options follow it.
    std::vector<std::string> args{(test::BinDir() / "dizazuz-sim").string()};
    args.insert(args.end(), options.begin(), options.end());
    // Emplacing destroys a simulator started earlier in the same test, so this fixture holds one
    // display at a time.
    m_display.emplace(std::move(args));
    // The simulator prints its device on its first line, so a newline means the path is complete.
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value; after
    // a timeout the caller gets whatever was printed so far.
    EXPECT_TRUE(m_display->WaitForOutput("\n", std::chrono::seconds(10))) << m_display->Err();
    const std::string& out = m_display->Out();
    return std::string(out.begin(), std::find(out.begin(), out.end(), '\n'));
  }

  static std::unique_ptr<Child> Cli(const std::vector<std::string>& commandLine) {
    std::vector<std::string> args{(test::BinDir() / "dizazuz-cli").string(), "--language",
                                  "English"};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    return std::make_unique<Child>(std::move(args));
  }

  test::TempDir dir;
  NationalStringList catalog;

private:
  // Declared last, so it is destroyed first, before the temporary directory and the catalog.
  std::optional<Child> m_display;
};

TEST_F(DisplayProcesses, DetectNamesTheModel) {
  const std::string device = StartDisplay({"--model", "VEK-74P /K"});
  auto cli = Cli({"detect", "--port", device});
  EXPECT_EQ(cli->Wait(), 0) << cli->Err();
  EXPECT_EQ(cli->Out(), "VEK-74P /K\n");
}

// The port is reached through two steps, the environment variable to the link and the link to the
// simulator's device. Setting with "com7" and reading with "COM7" also shows that the case of the
// name does not matter.
TEST_F(DisplayProcesses, ClockIsSetAndReadThroughACommandName) {
  const std::string device = StartDisplay({"--model", "VEK-72"});
  test::TempDir link;
  const fs::path comPort = link.Path() / "display";
  fs::create_symlink(device, comPort);
  // Set in the test's own environment before the command starts, so that the child can inherit it.
  ASSERT_EQ(setenv("DIZAZUZ_COM7", comPort.c_str(), 1), 0);
  auto set = Cli({"clock", "--port", "com7", "--set"});
  EXPECT_EQ(set->Wait(), 0) << set->Err();
  EXPECT_NE(set->Err().find(catalog.Lookup("sTimeDownloaded")), std::string::npos) << set->Err();
  const std::string setTo = catalog.Lookup("sClockSetTo");
  // Only the fixed words before the "%s" and the century are compared, since the exact time set is
  // not known here.
  EXPECT_TRUE(set->Out().starts_with(setTo.substr(0, setTo.find("%s")) + "20")) << set->Out();

  auto read = Cli({"clock", "--port", "COM7"});
  EXPECT_EQ(read->Wait(), 0) << read->Err();
  unsetenv("DIZAZUZ_COM7");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[16];
  // The date takes 10 characters and a terminating null, 11 of the 16 bytes.
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  EXPECT_NE(read->Out().find(catalog.Lookup("sCurrentTdTime") + " " + today), std::string::npos)
      << read->Out();
}

TEST_F(DisplayProcesses, CtrlCStopsAWriteThatStillFinishesInOrder) {
  const std::string device = StartDisplay({"--model", "VEK-72"});
  const fs::path saved = dir.Path() / "texts.txt";
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  texts.SetProduct(9, 20);
  texts.AddText("Hello\rworld");
  ASSERT_TRUE(texts.SaveToFile(saved));

  auto write = Cli({"write", saved.string(), "--port", device});
  // Waiting for this message makes the signal land while the texts are being written; sent
  // earlier, it could hit the program while it is still starting.
  ASSERT_TRUE(write->WaitForError(catalog.Lookup("sWritingTexts"), std::chrono::seconds(20)))
      << write->Err();
  write->Signal(SIGINT);
  EXPECT_EQ(write->Wait(), 1);
  // The search is case-sensitive, so this is a different match from the "Stopped after " looked
  // for below.
  EXPECT_NE(write->Err().find("stopped"), std::string::npos) << write->Err();
  EXPECT_EQ(write->Err().find(catalog.Lookup("sDownloadingDone")), std::string::npos)
      << "a stop is no finish: " << write->Err();
  EXPECT_NE(write->Err().find("Stopped after "), std::string::npos) << write->Err();
  // The closing line shows that the interrupted run still went through its normal release of the
  // port.
  EXPECT_NE(write->Err().find(FormatOrRaw(catalog.Lookup("sInfoClosingPort"), {device}) + "\n"),
            std::string::npos)
      << write->Err();
  EXPECT_EQ(write->Out(), "");
}

// The counterpart for reading: the progress is given out of 190 texts, and a stopped read must
// leave no target file behind, not even a partial one.
TEST_F(DisplayProcesses, CtrlCStopsAReadThatSaysHowFarItCame) {
  const std::string device = StartDisplay({"--model", "VEK-72"});
  const fs::path target = dir.Path() / "read.txt";
  auto read = Cli({"read", target.string(), "--port", device});
  ASSERT_TRUE(read->WaitForError(catalog.Lookup("sUploadingTexts"), std::chrono::seconds(20)))
      << read->Err();
  read->Signal(SIGINT);
  EXPECT_EQ(read->Wait(), 1);
  EXPECT_NE(read->Err().find("Stopped after "), std::string::npos) << read->Err();
  EXPECT_NE(read->Err().find(" of 190 texts."), std::string::npos) << read->Err();
  EXPECT_EQ(read->Err().find(catalog.Lookup("sUploadingDone")), std::string::npos)
      << "a stop is no finish: " << read->Err();
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(DisplayProcesses, FaultsEndWithAMessageAndExitOne) {
  const std::string device = StartDisplay({"--model", "VEK-72", "--wrong-text-number"});
  const fs::path target = dir.Path() / "never.txt";
  auto read = Cli({"read", target.string(), "--port", device});
  EXPECT_EQ(read->Wait(), 1);
  // The digit must follow the message directly: the fault is reported for text number 0, the first
  // one read.
  EXPECT_NE(read->Err().find(catalog.LookupFormat("sNotAbleToUploadMsg", {device}) + "0"),
            std::string::npos)
      << read->Err();
  EXPECT_FALSE(fs::exists(target));

  // This path lies in the test's own directory, where nothing creates it, so opening the port has
  // to fail. No simulator takes part in this half.
  auto missing = Cli({"detect", "--port", (dir.Path() / "no-such-tty").string()});
  EXPECT_EQ(missing->Wait(), 1);
  EXPECT_NE(missing->Err().find(catalog.LookupFormat("sNotAbleToOpenComPort",
                                                     {(dir.Path() / "no-such-tty").string()})),
            std::string::npos)
      << missing->Err();
}

TEST_F(DisplayProcesses, PortsListsTheCommandNames) {
  // Any existing device will do, as the test only looks for the name, a tab and the path in the
  // list.
  ASSERT_EQ(setenv("DIZAZUZ_COM2", "/dev/null", 1), 0);
  auto ports = Cli({"ports"});
  EXPECT_EQ(ports->Wait(), 0) << ports->Err();
  unsetenv("DIZAZUZ_COM2");
  EXPECT_NE(ports->Out().find("COM2\t/dev/null\n"), std::string::npos) << ports->Out();
}

} // namespace
} // namespace dz
