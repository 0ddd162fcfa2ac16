// plan and apply of the built dizazuz-cli on a plant of three simulated displays, each
// with texts of its own, one of them behind ser2net: the displays are counted frame by
// frame, so a second apply that writes anything shows.

#include "language/national_strings.h"
#include "sim/display_simulator.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/ser2net_server.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;
using test::Child;

// Holds the plant shared by the tests: the simulators run inside the test process, so their logs
// and memory can be read directly, while each plan or apply is a process of its own that knows the
// displays only through plant.csv.
class Plant : public ::testing::Test {
protected:
  void SetUp() override {
    if (!test::Ser2netServer::Installed()) {
      GTEST_SKIP() << "ser2net is not installed (scripts/setup.sh --tests installs it)";
    }
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
    ASSERT_EQ(setenv("DIZAZUZ_SETTINGS", (dir.Path() / "settings.reg").c_str(), 1), 0);
    // Only the third display gets a line rate, as it is the one reached through ser2net; the first
    // two are named in the plant by their device paths.
    for (int i = 0; i < 3; ++i) {
      displays.push_back(std::make_unique<sim::DisplaySimulator>(
          sim::SimOptions{.model = *sim::ModelNamed("VEK-70"),
                          .lineRate = i == 2 ? std::optional<unsigned>{1200} : std::nullopt}));
      displays.back()->Start();
    }
    // The server takes the third display's device path, so it can only be built once the loop has
    // made that display.
    server.emplace(displays[2]->DevicePath());
    ASSERT_TRUE(server->Running()) << server->Log();
    // Semicolons, a byte-order mark and the columns in an order of their own: the
    // spreadsheet import's rules.
    std::ofstream{plant, std::ios::binary}
        << "\xEF\xBB\xBFPort;Display;Texts;Model\r\n"
        << displays[0]->DevicePath() << ";Station 1;" << TextsFile("one.txt", "Press 1") << ";\r\n"
        << displays[1]->DevicePath() << ";Station 2;sub/two.txt;VEK-70\r\n"
        << server->Rfc2217Url() << ";\"Station 3; hall\";" << TextsFile("three.txt", "Oven")
        << ";vek-70\r\n";
    // Texts cells are relative names and the files lie beside plant.csv; moving two.txt into sub
    // covers a name with a folder in it. The folder has to exist before the rename.
    fs::create_directory(dir.Path() / "sub");
    fs::rename(dir.Path() / TextsFile("two.txt", "Press 2"), dir.Path() / "sub" / "two.txt");
  }
  // googletest calls this after a skipped SetUp too; unsetting a variable that was never set does
  // no harm.
  void TearDown() override { unsetenv("DIZAZUZ_SETTINGS"); }

  // The name of a text file for a VEK-70 (the model of fewest texts, as every run reads
  // them all) whose first text says `first`.
  std::string TextsFile(const std::string& name, const std::string& first) {
    test::ScriptedUi ui;
    TTdTexts texts{ui, catalog};
    texts.SetProduct(5, 20);
    // Two texts in each file are the 2 that the tests expect in "differs: 2 texts", in "written":2
    // and in the frame counts.
    texts.AddText(first + "\rready");
    texts.AddText("Shift " + first);
    // An ASSERT would not compile here, since it returns void from a function that returns a
    // string.
    EXPECT_TRUE(texts.SaveToFile(dir.Path() / name));
    return name;
  }

  std::unique_ptr<Child> Cli(const std::vector<std::string>& commandLine) const {
    std::vector<std::string> args{(test::BinDir() / "dizazuz-cli").string(), "--language",
                                  "English"};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    // The plant goes last, after the options, so callers pass only the command and its options. No
    // --port is given: the ports come from the plant.
    args.push_back(plant.string());
    return std::make_unique<Child>(std::move(args));
  }

  // Frames that write, received by each display since `from`.
  std::vector<long> WritesSince(const std::vector<std::size_t>& from) const {
    std::vector<long> writes;
    for (std::size_t i = 0; i < displays.size(); ++i) {
      // One local copy of the log supplies both begin and end, so the iterators belong to the same
      // container. The entries of `from` must come from an earlier Heard(), in the order of
      // `displays`.
      const auto commands = displays[i]->Log().commands;
      // Other codes are skipped, so a run that only reads gives 0. With from[i] at 10 and 14
      // commands logged, the last four are looked at, and two write codes among them give 2.
      writes.push_back(std::count_if(
          commands.begin() + static_cast<long>(from[i]), commands.end(),
          [](std::uint8_t code) { return code == 0x84 || code == 0x85 || code == 0x87; }));
    }
    return writes;
  }
  // Counts every command, reads included, to mark a point in each log before a run.
  std::vector<std::size_t> Heard() const {
    std::vector<std::size_t> heard;
    for (const auto& display : displays) {
      heard.push_back(display->Log().commands.size());
    }
    return heard;
  }

  // The order of these members matters: `plant` is initialised from `dir`, and destruction runs
  // backwards, so the server goes before the displays it serves.
  test::TempDir dir;
  NationalStringList catalog;
  std::vector<std::unique_ptr<sim::DisplaySimulator>> displays;
  std::optional<test::Ser2netServer> server;
  fs::path plant = dir.Path() / "plant.csv";
};

TEST_F(Plant, ApplyBringsEveryDisplayIntoStepAndASecondApplyWritesNothing) {
  auto plan = Cli({"plan"});
  // Exit status 3 reports differences, not a failure.
  EXPECT_EQ(plan->Wait(std::chrono::seconds(120)), 3) << plan->Err();
  for (const char* name : {"Station 1", "Station 2", "Station 3; hall"}) {
    EXPECT_NE(plan->Out().find(std::string{name} + ": differs: 2 texts"), std::string::npos)
        << plan->Out();
  }

  const fs::path record = dir.Path() / "record.jsonl";
  auto apply = Cli({"apply", "--json", "--record", record.string()});
  EXPECT_EQ(apply->Wait(std::chrono::seconds(120)), 0) << apply->Err();
  const std::string lines = test::ReadBytes(record);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
  EXPECT_NE(lines.find("\"command\":\"apply\",\"displayName\":\"Station 2\",\"port\":"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("\"written\":2"), std::string::npos) << lines;
  const std::string& changed = apply->Out();
  EXPECT_EQ(std::count(changed.begin(), changed.end(), '\n'), 3) << changed;
  for (const char* name : {"Station 1", "Station 2", "Station 3; hall"}) {
    const std::size_t at = changed.find("\"display\":\"" + std::string{name} + "\"");
    ASSERT_NE(at, std::string::npos) << changed;
    // Cutting out this display's own line keeps the checks below from matching another display's
    // values.
    const std::string line = changed.substr(at, changed.find('\n', at) - at);
    EXPECT_NE(line.find("\"written\":2"), std::string::npos) << line;
    EXPECT_NE(line.find("\"changed\":true"), std::string::npos) << line;
  }
  // "Press 2" has 7 characters and is padded with 13 spaces to 20.
  EXPECT_EQ(displays[1]->Memory().texts[0][0], "Press 2" + std::string(13, ' '));

  // Taken after the first apply, so the writes of that run are not counted against the second.
  const std::vector<std::size_t> heard = Heard();
  auto again = Cli({"apply"});
  EXPECT_EQ(again->Wait(std::chrono::seconds(120)), 0) << again->Err();
  // Comparing the whole output also fixes the order of the displays, which is that of the plant's
  // rows.
  EXPECT_EQ(again->Out(), "Station 1: 0 texts written.\nStation 1: in step\n"
                          "Station 2: 0 texts written.\nStation 2: in step\n"
                          "Station 3; hall: 0 texts written.\nStation 3; hall: in step\n");
  EXPECT_EQ(WritesSince(heard), (std::vector<long>{0, 0, 0}));
}

// A display that stays silent fails alone: the others are brought into step, and the
// summary names the one that was not.
TEST_F(Plant, ASilentDisplayFailsAlone) {
  displays[1]->SetFaults(sim::Faults{.silent = true});
  const std::vector<std::size_t> heard = Heard();
  auto apply = Cli({"apply"});
  EXPECT_EQ(apply->Wait(std::chrono::seconds(120)), 1) << apply->Err();
  EXPECT_NE(apply->Out().find("Station 1: changed: 2 texts"), std::string::npos) << apply->Out();
  EXPECT_NE(apply->Out().find("Station 2: failed: "), std::string::npos) << apply->Out();
  EXPECT_NE(apply->Out().find("Station 3; hall: changed: "), std::string::npos) << apply->Out();
  // Each answering display receives one writing frame for each of its two texts, the silent one
  // none.
  EXPECT_EQ(WritesSince(heard), (std::vector<long>{2, 0, 2}));
}

// A plant the tool cannot use is told whole, before any display is touched.
TEST_F(Plant, EveryFaultOfAPlantFileIsToldAtOnce) {
  // Replaces the plant from SetUp. The temporary stream closes at the end of the statement, so the
  // file is complete before the tool starts.
  std::ofstream{plant, std::ios::binary} << "Display,Port,Files\r\n"
                                         << ",/dev/null,a.txt\r\n"
                                         << "A,COM1,a.txt,VEK-99\r\n";
  const std::vector<std::size_t> heard = Heard();
  auto plan = Cli({"plan"});
  EXPECT_EQ(plan->Wait(), 1);
  for (const char* fault :
       {"Line 1: the column Files is none of", "Line 1: the header names no Texts",
        "Line 2: the Display cell is empty"}) {
    EXPECT_NE(plan->Err().find(fault), std::string::npos) << plan->Err();
  }
  EXPECT_EQ(plan->Out(), "");
  // Compares all commands rather than writes alone, so even a read would show.
  EXPECT_EQ(Heard(), heard);
}

} // namespace
} // namespace dz
