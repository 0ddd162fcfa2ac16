// One verdict on every file: a file its reader had to change, or that holds no texts, is
// refused by every command with the same note, and a display is left as it was; a file read
// whole (UTF-8, a model the window's selector does not list) reaches the display as it is.
// Run in this process against the display simulator on a pseudo-terminal.

#include "cli/display_commands.h"
#include "cli/terminal_ui.h"
#include "cli/text_commands.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "sim/display_simulator.h"
#include "support/file_bytes.h"
#include "support/paced_ticks.h"
#include "support/slave_input.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace dz::cli {
namespace {

namespace fs = std::filesystem;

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

class LoadVerdictTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }
  std::string Text(std::string_view key) const { return catalog.Lookup(key); }

  int RunText(const std::function<int(const CliContext&)>& command) {
    out.str("");
    err.str("");
    return command(CliContext{ui, catalog, out, err});
  }
  int RunOnDisplay(std::string_view command, std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.end(), {"--port", display->DevicePath()});
    const CliContext context{ui, catalog, out, err};
    return RunDisplayCommand(context, DisplayEnvironment{ticks, stop, false}, command, args);
  }

  test::TempDir dir;
  NationalStringList catalog;
  test::PacedTicks ticks;
  std::atomic<bool> stop{false};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  TerminalUi ui{in, err, false, catalog};
  std::unique_ptr<sim::DisplaySimulator> display;
  std::unique_ptr<test::SlaveInput> slave;

  void StartDisplay(std::uint8_t productIndex) {
    display = std::make_unique<sim::DisplaySimulator>(
        sim::SimOptions{.model = *sim::ModelOfProduct(productIndex)});
    display->Start();
    slave = std::make_unique<test::SlaveInput>(display->DevicePath());
    ticks.Watch([this] { return slave->Waiting(); });
  }
};

TEST_F(LoadVerdictTest, EveryCommandGivesTheSameVerdictOnEachFile) {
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

    EXPECT_EQ(RunText([&](const CliContext& context) { return RunInfo(context, file); }), refused);
    EXPECT_NE(err.str().find(c.note), std::string::npos) << err.str();
    const fs::path converted = dir.Path() / "converted.txt";
    fs::remove(converted);
    EXPECT_EQ(RunText([&](const CliContext& context) {
                return RunConvert(context, file, converted, CsvSeparator::Comma);
              }),
              refused);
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
TEST_F(LoadVerdictTest, TextsAcceptedAsReadAreRecordedWithoutTheFilesHash) {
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
