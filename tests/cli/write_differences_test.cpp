// Writing only what differs, against the display simulator on a memory line: the
// frames the display receives are counted, so a write that sends more than the
// differences, or anything at all to a display that changed, shows.

#include "cli/display_commands.h"
#include "cli/terminal_ui.h"
#include "comm/display_job.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "sim/memory_display.h"
#include "support/fake_ticks.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace dz::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kModel = 9; // a model with alarm switches
const int kTexts = ProductRecord(kModel).MaxTextNumber + 1;

// How many frames of each command the display received since `from`.
std::map<std::uint8_t, int> FramesSince(const sim::LineLog& log, std::size_t from) {
  std::map<std::uint8_t, int> counts;
  for (std::size_t i = from; i < log.commands.size(); ++i) {
    ++counts[log.commands[i]];
  }
  return counts;
}

class JobLog : public JobEvents {
public:
  void Info(std::string_view /*line*/) override {}
  void Error(std::string_view /*text*/, int code) override { codes.push_back(code); }
  void Progress(int /*index*/, int /*count*/) override {}
  bool StopRequested() override { return false; }
  std::vector<int> codes;
};

class WriteDifferences : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
    display = std::make_unique<sim::MemoryDisplay>(
        sim::SimOptions{.model = *sim::ModelOfProduct(kModel)});
    display->Start();
    file = SavedFile();
    ASSERT_EQ(Run("write", {file.string()}), kExitSuccess) << err.str();
  }

  // A file with a text in every place, a setup of its own and some alarms.
  fs::path SavedFile() {
    TTdTexts texts{quiet, catalog};
    texts.SetProduct(kModel, ProductRecord(kModel).LineWidth);
    for (int t = 0; t < kTexts; ++t) {
      texts.AddText("Nr " + std::to_string(t) + " ^1^2\r#A \x86");
      texts.SetAlarm(t, t % 4 == 1);
    }
    texts.Setup = "721E1 01" + std::string(24, ' ');
    const fs::path saved = dir.Path() / "saved.txt";
    EXPECT_TRUE(texts.SaveToFile(saved));
    return saved;
  }

  int Run(std::string_view command, std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.end(), {"--port", display->DevicePath()});
    const CliContext context{ui, catalog, out, err};
    const DisplayEnvironment environment{
        .ticks = ticks, .stopRequested = stop, .progressBar = false, .lines = display->Lines()};
    return RunDisplayCommand(context, environment, command, args);
  }

  JobResult Job(JobKind kind, TTdTexts& texts, TTdTexts& shown, JobLog& log) {
    const JobPlace place{.port = {display->DevicePath(), display->DevicePath()},
                         .ui = quiet,
                         .catalog = catalog,
                         .ticks = ticks,
                         .events = log,
                         .lines = display->Lines()};
    return RunDisplayJob(place, kind, texts, &shown);
  }

  void ChangeDisplay(const std::function<void(sim::DisplayMemory&)>& change) {
    sim::DisplayMemory memory = display->Memory();
    change(memory);
    display->SetMemory(memory);
  }

  test::TempDir dir;
  NationalStringList catalog;
  test::FakeTicks ticks;
  std::atomic<bool> stop{false};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  TerminalUi ui{in, err, false, catalog};
  test::ScriptedUi quiet;
  std::unique_ptr<sim::MemoryDisplay> display;
  fs::path file;
};

// After the whole read, each differing text costs its check, its write and its read-back;
// the setup and the switches one write and one read-back each; nothing else goes out. A
// success means the read-back showed the file.
TEST_F(WriteDifferences, OnlyWhatDiffersGoesOnTheWire) {
  struct Case {
    const char* name;
    std::function<void(sim::DisplayMemory&)> change;
    int texts;    // 0x84 frames, and 0x80 beyond the read: two per text
    int setup;    // 0x85 frames
    int switches; // 0x87 frames
  };
  const std::vector<Case> cases{
      {"one text", [](sim::DisplayMemory& m) { m.texts[7][0] = FitToWidth(20, "changed"); }, 1, 0,
       0},
      {"two lines of two texts",
       [](sim::DisplayMemory& m) {
         m.texts[0][1] = FitToWidth(20, "x");
         m.texts[189] = {FitToWidth(20, "y"), FitToWidth(20, "z")};
       },
       2, 0, 0},
      {"only the setup", [](sim::DisplayMemory& m) { m.setup[1] = '1'; }, 0, 1, 0},
      {"only the switches", [](sim::DisplayMemory& m) { m.parameters[2] ^= 2U; }, 0, 0, 1},
      {"nothing", [](sim::DisplayMemory& /*m*/) {}, 0, 0, 0},
  };
  const sim::DisplayMemory holdingTheFile = display->Memory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display->SetMemory(holdingTheFile);
    ChangeDisplay(c.change);
    const std::size_t from = display->Log().commands.size();
    ASSERT_EQ(Run("write", {file.string(), "--changed-only", "--json"}), kExitSuccess) << err.str();
    std::map<std::uint8_t, int> frames = FramesSince(display->Log(), from);
    EXPECT_EQ(frames[0x84], c.texts);
    EXPECT_EQ(frames[0x80], kTexts + 2 * c.texts);
    EXPECT_EQ(frames[0x85], c.setup);
    EXPECT_EQ(frames[0x87], c.switches);
    EXPECT_EQ(frames[0x81], 1 + (c.texts + c.setup + c.switches > 0 ? 1 + c.setup : 0));
    EXPECT_NE(out.str().find("\"written\":" + std::to_string(c.texts)), std::string::npos)
        << out.str();
    const bool differs = c.texts + c.setup + c.switches > 0;
    EXPECT_EQ(out.str().find("\"differences\":[]") == std::string::npos, differs) << out.str();
    if (c.texts == 1) { // told as the display held it before the write
      EXPECT_NE(out.str().find("changed"), std::string::npos) << out.str();
    }
  }
}

// The check before the write reads again each text about to be written: one that changed
// since the comparison stops the write before any frame that writes.
TEST_F(WriteDifferences, ADisplayChangedSinceTheComparisonGetsNothing) {
  ChangeDisplay([](sim::DisplayMemory& m) { m.texts[7][0] = FitToWidth(20, "compared"); });
  TTdTexts texts{quiet, catalog};
  ASSERT_TRUE(texts.LoadFromFile(file));
  TTdTexts compared{quiet, catalog};
  JobLog log;
  ASSERT_EQ(Job(JobKind::Verify, texts, compared, log).differences.size(), 1U);

  ChangeDisplay([](sim::DisplayMemory& m) { m.texts[7][0] = FitToWidth(20, "meanwhile"); });
  const std::size_t from = display->Log().commands.size();
  TTdTexts stale = compared;
  const JobResult refused = Job(JobKind::WriteDifferences, texts, stale, log);
  EXPECT_EQ(refused.outcome, TransferOutcome::Failed);
  EXPECT_EQ(log.codes, std::vector<int>{kErrorDisplayChanged});
  EXPECT_EQ(refused.written, DifferencesWritten{});
  EXPECT_FALSE(refused.held) << "no backup of a display that was not found as compared";
  std::map<std::uint8_t, int> frames = FramesSince(display->Log(), from);
  EXPECT_EQ(frames[0x84] + frames[0x85] + frames[0x87], 0);
  EXPECT_EQ(display->Memory().texts[7][0], FitToWidth(20, "meanwhile"));

  // Compared again, the same display takes the write, and then holds the file.
  log.codes.clear();
  TTdTexts fresh{quiet, catalog};
  ASSERT_EQ(Job(JobKind::Verify, texts, fresh, log).differences.size(), 1U);
  const JobResult written = Job(JobKind::WriteDifferences, texts, fresh, log);
  EXPECT_EQ(written.outcome, TransferOutcome::Done) << log.codes.size();
  EXPECT_EQ(written.written.texts, 1);
  EXPECT_TRUE(written.held);
  TTdTexts after{quiet, catalog};
  EXPECT_TRUE(Job(JobKind::Verify, texts, after, log).differences.empty());
}

// A backup holds what the display held before the write, in a file of its own that no
// later backup replaces, readable by its owner alone.
TEST_F(WriteDifferences, ABackupKeepsWhatTheDisplayHeld) {
  ChangeDisplay([](sim::DisplayMemory& m) { m.texts[7][0] = FitToWidth(20, "held before"); });
  const fs::path backups = dir.Path() / "backups";
  ASSERT_EQ(Run("write", {file.string(), "--changed-only", "--backup", backups.string()}),
            kExitSuccess)
      << err.str();
  ASSERT_EQ(Run("write", {file.string(), "--changed-only", "--backup", backups.string()}),
            kExitSuccess)
      << err.str();
  ChangeDisplay([](sim::DisplayMemory& m) { m.texts[3][1] = FitToWidth(20, "whole write"); });
  ASSERT_EQ(Run("write", {file.string(), "--backup", backups.string()}), kExitSuccess) << err.str();

  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(backups)) {
    kept.push_back(entry.path());
  }
  std::ranges::sort(kept, [](const fs::path& a, const fs::path& b) {
    return fs::last_write_time(a) < fs::last_write_time(b);
  });
  ASSERT_EQ(kept.size(), 3U) << "each run keeps a backup of its own";
  struct stat info {};
  ASSERT_EQ(::stat(kept[0].c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777U, 0600U);
  ASSERT_EQ(::stat(backups.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777U, 0700U);

  TTdTexts expected{quiet, catalog};
  ASSERT_TRUE(expected.LoadFromFile(file));
  const std::vector<std::string> held{"held before", "", "whole write"};
  const std::vector<int> textOf{7, -1, 3};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(kept[i].string());
    TTdTexts backup{quiet, catalog};
    ASSERT_TRUE(backup.LoadFromFile(kept[i]));
    const std::vector<TextDifference> differences = FindDifferences(expected, backup);
    if (textOf[i] < 0) {
      EXPECT_TRUE(differences.empty());
      continue;
    }
    ASSERT_EQ(differences.size(), 1U);
    EXPECT_EQ(differences[0].textIndex, textOf[i]);
    EXPECT_EQ(backup.GetLine(textOf[i], textOf[i] == 7 ? 0 : 1), held[i]);
  }
}

// A backup that cannot be kept stops the write before anything is sent, whole or changed.
TEST_F(WriteDifferences, NoBackupNoWrite) {
  ChangeDisplay([](sim::DisplayMemory& m) { m.texts[7][0] = FitToWidth(20, "held before"); });
  const fs::path notAFolder = dir.Path() / "file";
  std::ofstream{notAFolder} << "in the way";
  for (const bool changedOnly : {true, false}) {
    SCOPED_TRACE(changedOnly ? "changed only" : "whole");
    std::vector<std::string> args{file.string(), "--backup", notAFolder.string()};
    if (changedOnly) {
      args.emplace_back("--changed-only");
    }
    const std::size_t from = display->Log().commands.size();
    EXPECT_EQ(Run("write", args), kExitFailure);
    EXPECT_NE(err.str().find("nothing was written"), std::string::npos) << err.str();
    std::map<std::uint8_t, int> frames = FramesSince(display->Log(), from);
    EXPECT_EQ(frames[0x84] + frames[0x85] + frames[0x87], 0);
    EXPECT_EQ(display->Memory().texts[7][0], FitToWidth(20, "held before"));
  }
}

} // namespace
} // namespace dz::cli
