// The command-line tool, as a process, where the world misbehaves: a message file whose
// every text is a hostile format, an output file system that is full, and a display
// whose line disappears in the middle of a write and of a read. Each ends with a clear
// message and an exit code, nothing it should keep is lost, and nothing hangs.

#include "cli/cli_context.h"
#include "cli/display_commands.h"
#include "cli/terminal_ui.h"
#include "language/national_strings.h"
#include "platform/profile_file.h"
#include "sim/memory_display.h"
#include "support/child_process.h"
#include "support/fake_ticks.h"
#include "support/file_bytes.h"
#include "support/private_mounts.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace dz::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Child;

// A saved file of `productIndex`'s full range of texts.
fs::path SavedTexts(const NationalStringList& catalog, const fs::path& file,
                    std::uint8_t productIndex = 9) {
  test::ScriptedUi quiet;
  TTdTexts texts{quiet, catalog};
  texts.SetProduct(productIndex, ProductRecord(productIndex).LineWidth);
  for (int t = 0; t <= ProductRecord(productIndex).MaxTextNumber; ++t) {
    texts.AddText("Text " + std::to_string(t) + "\r#1#2 ^1^2");
  }
  EXPECT_TRUE(texts.SaveToFile(file));
  return file;
}

class CliFaults : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(m_catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  // A display simulator process; gives the device it serves.
  std::string StartDisplay(std::vector<std::string> options = {}) {
    std::vector<std::string> args{(test::BinDir() / "dizazuz-sim").string(), "--model", "VEK-72"};
    args.insert(args.end(), options.begin(), options.end());
    m_display = std::make_unique<Child>(std::move(args));
    EXPECT_TRUE(m_display->WaitForOutput("\n", 10s)) << m_display->Err();
    const std::string& out = m_display->Out();
    return std::string(out.begin(), std::find(out.begin(), out.end(), '\n'));
  }

  static std::unique_ptr<Child> Cli(std::vector<std::string> commandLine,
                                    const fs::path& program = test::BinDir() / "dizazuz-cli") {
    commandLine.insert(commandLine.begin(), {program.string(), "--language", "English"});
    return std::make_unique<Child>(std::move(commandLine));
  }

  test::TempDir m_dir;
  NationalStringList m_catalog;
  std::unique_ptr<Child> m_display;
};

// ---- hostile message file -----------------------------------------------------------

// Format texts that no argument list fits, or that would misbehave in printf.
constexpr std::array kHostile = {"%s%s%s%s%n", "%999999999s", "%.5000d",    "%*d %*s",
                                 "%ls %lld",   "%",           "%c%c%c%c%c", "%x %p",
                                 "%1$s %2$d",  "%s%d%s%d%s%d"};

// The words of the text file, which are matched, never formatted.
bool IsFileWord(std::string_view key) {
  return key.starts_with("sFileTopText") || key == "sPrintToggle" || key == "sTextAlarmToggle";
}

// The shipped English section with every text that is shown replaced by a hostile one.
std::string HostileCatalog() {
  const ProfileData shipped(test::ReadBytes(test::BinDir() / "DIZAZUZ.MSG"));
  std::string catalog = "[English]\r\nsAvailable=Yes\r\n";
  std::size_t n = 0;
  for (const auto& [key, value] : shipped.SectionEntries("English")) {
    if (IsFileWord(key)) {
      catalog += key + "=\"" + value + "\"\r\n";
    } else if (key != "sAvailable") {
      catalog += key + "=" + kHostile[n++ % kHostile.size()] + "\r\n";
    }
  }
  return catalog;
}

TEST_F(CliFaults, HostileFormatTextsAreShownAsTheyStandAndNothingBreaks) {
  // The tool reads the message file beside itself: a copy of it with a hostile one.
  const fs::path program = m_dir.Path() / "dizazuz-cli";
  fs::copy_file(test::BinDir() / "dizazuz-cli", program);
  std::ofstream(m_dir.Path() / "DIZAZUZ.MSG", std::ios::binary) << HostileCatalog();
  const fs::path texts = SavedTexts(m_catalog, m_dir.Path() / "texts.txt");
  const std::string device = StartDisplay();

  // Whole transfers take minutes on the real clock; those run in this process below.
  const std::vector<std::pair<std::vector<std::string>, int>> cases{
      {{"info", (m_dir.Path() / "missing.txt").string()}, 1},
      {{"info", texts.string()}, 0},
      {{"convert", texts.string(), (m_dir.Path() / "copy.txt").string()}, 0},
      {{"detect", "--port", (m_dir.Path() / "no-such-tty").string()}, 1},
      {{"detect", "--port", device}, 0},
      {{"clock", "--port", device, "--set"}, 0},
      {{"clock", "--port", device}, 0},
      {{"ports"}, 0},
  };
  for (const auto& [args, exitCode] : cases) {
    SCOPED_TRACE(args.front());
    auto cli = Cli(args, program);
    EXPECT_EQ(cli->Wait(), exitCode) << cli->Err();
  }
  // The one text whose argument is known shows as it stands.
  auto missing = Cli({"info", (m_dir.Path() / "missing.txt").string()}, program);
  missing->Wait();
  const ProfileData hostile(HostileCatalog());
  EXPECT_NE(missing->Err().find(*hostile.ReadString("English", "sFileNotFound")), std::string::npos)
      << missing->Err();
}

TEST_F(CliFaults, HostileFormatTextsLeaveWholeTransfersWorking) {
  std::ofstream(m_dir.Path() / "DIZAZUZ.MSG", std::ios::binary) << HostileCatalog();
  ASSERT_EQ(m_catalog.Open("English", m_dir.Path() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  const fs::path texts = SavedTexts(m_catalog, m_dir.Path() / "texts.txt");
  // A display played in process, on a clock that never waits.
  sim::MemoryDisplay display(sim::SimOptions{.model = *sim::ModelOfProduct(9)});
  display.Start();
  test::FakeTicks ticks;
  const std::atomic<bool> stop{false};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  TerminalUi ui{in, err, false, m_catalog};
  const CliContext context{ui, m_catalog, out, err};
  for (const std::string command : {"write", "read"}) {
    SCOPED_TRACE(command);
    const fs::path file = command == "write" ? texts : m_dir.Path() / "read.txt";
    const std::vector<std::string> args{file.string(), "--port", display.DevicePath()};
    const DisplayEnvironment environment{
        .ticks = ticks, .stopRequested = stop, .progressBar = false, .lines = display.Lines()};
    EXPECT_EQ(RunDisplayCommand(context, environment, command, args), kExitSuccess) << err.str();
  }
  EXPECT_EQ(test::ReadBytes(m_dir.Path() / "read.txt"), test::ReadBytes(texts));
}

// ---- full file system ---------------------------------------------------------------

TEST_F(CliFaults, ConvertOntoAFullDiskKeepsTheOldFileAndSaysSo) {
  const fs::path source = SavedTexts(m_catalog, m_dir.Path() / "texts.txt");
  const fs::path disk = m_dir.Path() / "disk";
  fs::create_directory(disk);
  const test::SmallFileSystem small(disk, 64 * 1024);
  if (!small.Available()) {
    GTEST_SKIP() << "cannot mount a small file system here: " << small.Reason();
  }
  std::ofstream(disk / "out.txt") << "old";
  small.Fill(0);
  auto convert = Cli({"convert", source.string(), (disk / "out.txt").string()});
  EXPECT_EQ(convert->Wait(), 1);
  const std::string err = convert->Err();
  const std::string out = (disk / "out.txt").string();
  EXPECT_TRUE(err.find(m_catalog.LookupFormat("sNotAbleToSavePrint", {out})) != std::string::npos ||
              err.find(m_catalog.LookupFormat("sFileWriteError", {out})) != std::string::npos)
      << err;
  EXPECT_EQ(test::ReadBytes(disk / "out.txt"), "old");
}

// ---- the line disappears ------------------------------------------------------------

TEST_F(CliFaults, LineThatDisappearsMidTransferEndsTheToolInOrder) {
  for (const std::string command : {"write", "read"}) {
    SCOPED_TRACE(command);
    // At the display's real pace a transfer takes minutes: the line goes during it.
    const std::string device = StartDisplay({"--pace"});
    const fs::path file = command == "write" ? SavedTexts(m_catalog, m_dir.Path() / "texts.txt")
                                             : m_dir.Path() / "kept.txt";
    if (command == "read") {
      std::ofstream(file) << "old";
    }
    auto cli = Cli({command, file.string(), "--port", device});
    const std::string heading =
        m_catalog.Lookup(command == "write" ? "sWritingTexts" : "sReadingTexts");
    ASSERT_TRUE(cli->WaitForError(heading, 30s)) << cli->Out() << cli->Err();
    std::this_thread::sleep_for(1s); // a few texts on their way
    m_display->Signal(SIGKILL);
    EXPECT_EQ(m_display->Wait(), -1);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cli->Wait(30s), 1) << cli->Err();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the tool noticed late";
    EXPECT_FALSE(cli->Err().empty());
    if (command == "read") {
      EXPECT_EQ(test::ReadBytes(file), "old");
    }
  }
}

// ---- file names repeated in messages -----------------------------------------------

TEST_F(CliFaults, FileNamesInMessagesAreEscapedAndCutShort) {
  const std::string planted = "a\nb\x1B[31m.txt";
  const std::string plantedShown = "a\\nb\\x1B[31m.txt";
  const std::string huge(10'000, 'x');
  const fs::path texts = SavedTexts(m_catalog, m_dir.Path() / "texts.txt");
  const fs::path binary = m_dir.Path() / ("bytes\n" + planted);
  std::ofstream(binary, std::ios::binary) << std::string("PK\x03\x04\0\0\x7F", 7);

  struct Case {
    std::vector<std::string> commandLine;
    std::string shown; // what stands in the message for the name
  };
  const std::string sim = (test::BinDir() / "dizazuz-sim").string();
  const std::vector<Case> cases{
      {{"info", (m_dir.Path() / planted).string()}, plantedShown},
      {{"convert", binary.string(), (m_dir.Path() / "out.txt").string()},
       "bytes\\n" + plantedShown},
      {{"convert", texts.string(), (m_dir.Path() / planted / "out.txt").string()}, plantedShown},
      {{"info", (m_dir.Path() / huge).string()}, "\xE2\x80\xA6 ("},
      {{sim, "--texts", (m_dir.Path() / planted).string()}, plantedShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine.front() + " " + c.commandLine[1].substr(0, 40));
    auto run =
        c.commandLine.front() == sim ? std::make_unique<Child>(c.commandLine) : Cli(c.commandLine);
    EXPECT_NE(run->Wait(), 0);
    const std::string& err = run->Err();
    EXPECT_NE(err.find(c.shown), std::string::npos) << err;
    EXPECT_EQ(err.find('\x1B'), std::string::npos) << err;
    EXPECT_LT(err.size(), 1'000u) << "the 10,000-character name is not repeated whole";
    // One message, one line: the planted newline does not start a line of its own.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

} // namespace
} // namespace dz::cli
