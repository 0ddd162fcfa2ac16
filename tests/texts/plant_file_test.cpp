// The plant file: read as a spreadsheet import is, its texts found beside it, and every
// fault told at once with its line.

#include "language/national_strings.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "texts/plant_file.h"
#include "texts/product_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

class PlantFile : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }
  // Puts the bytes in plant.csv in the test's folder, replacing those of an earlier call, and
  // reads that file. A relative name in the Texts column is therefore expected under the same
  // folder.
  PlantReading Read(std::string_view bytes) {
    const fs::path file = dir.Path() / "plant.csv";
    test::WriteBytes(file, bytes);
    return ReadPlantFile(file, catalog);
  }
  test::TempDir dir;
  NationalStringList catalog;
};

TEST_F(PlantFile, TheShippedExampleNamesItsDisplaysAndTextsThatExist) {
  const PlantReading plant =
      ReadPlantFile(fs::path{DIZAZUZ_SOURCE_DIR} / "examples" / "plant.csv", catalog);
  ASSERT_EQ(plant.failure, "");
  // Fatal, because the checks below index up to displays[2].
  ASSERT_EQ(plant.displays.size(), 3U);
  for (const PlantDisplay& display : plant.displays) {
    EXPECT_TRUE(fs::is_regular_file(display.texts)) << display.texts;
  }
  EXPECT_EQ(plant.displays[0].model, FindProduct("VEK-72P"));
  EXPECT_EQ(plant.displays[2].name, "Packing (German)");
  // A display without a model is accepted and reads as nullopt.
  EXPECT_EQ(plant.displays[2].model, std::nullopt);
}

TEST_F(PlantFile, ReadsAsTheSpreadsheetImportReads) {
#ifdef _WIN32
  GTEST_SKIP() << "its absolute file name is a POSIX one, which Windows puts on a drive";
#endif
  // One input covers a UTF-8 byte order mark, semicolons as separators, column names in another
  // order, case and spacing, a blank line, and a separator inside quotes.
  const PlantReading plant = Read("\xEF\xBB\xBF texts ;PORT;Display\r\n"
                                  "\r\n"
                                  "sub/a.txt;COM1;\"Line 3; press\"\r\n"
                                  "/abs/b.csv;rfc2217://h:1;Oven\r\n");
  ASSERT_EQ(plant.failure, "");
  ASSERT_EQ(plant.displays.size(), 2U);
  EXPECT_EQ(plant.displays[0].name, "Line 3; press");
  EXPECT_EQ(plant.displays[0].port, "COM1");
  EXPECT_EQ(plant.displays[0].texts, dir.Path() / "sub" / "a.txt");
  EXPECT_EQ(plant.displays[0].line, 3);
  EXPECT_EQ(plant.displays[1].texts, fs::path{"/abs/b.csv"});
}

TEST_F(PlantFile, TellsEveryFaultAtOnce) {
  struct Case {
    const char* bytes;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases{
      {"Display,Port,Texts,Model\r\nA,COM1,a.txt,VEK-99\r\na,COM2,,\r\n,COM3,c.txt\r\n",
       {"Line 2: VEK-99 is no model", "Line 3: the display a is named twice",
        "Line 3: the Texts cell is empty", "Line 4: the Display cell is empty"}},
      {"Display,Port,Port\r\n", {"the column Port is named twice", "names no Texts column"}},
      {"Display,Port,Texts\r\nA,\"COM1,a.txt\r\n", {"Line 2: a quote that opens a field"}},
      {"Display,Port,Texts\r\n", {"lists no display"}},
      {"", {"names no columns"}},
      {"Display,Port,Texts\r\nA,COM1,\xFF.txt\r\n", {"is not UTF-8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const PlantReading plant = Read(c.bytes);
    // One fault is enough to withhold every display, including the rows that are sound.
    EXPECT_TRUE(plant.displays.empty());
    for (const std::string& fault : c.faults) {
      // Looks for a part of the message, so the wording around each fault is free, and a further
      // fault would not fail the test.
      EXPECT_NE(plant.failure.find(fault), std::string::npos) << plant.failure;
    }
  }
}

} // namespace
} // namespace dz
