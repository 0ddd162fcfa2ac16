// The spreadsheet (CSV) form of the texts: what a spreadsheet opens, what it may write back,
// and the input that must be refused without touching the collection.

#include "texts/csv_file.h"
#include "texts/csv_texts.h"

#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

// The switches of this model are what bring the Alarm and Print columns into an exported file; its
// text numbers run from 0 to 189.
constexpr std::uint8_t kVek72PN = 14; // VEK-72P /N: 190 texts, print and alarm switches
// The three bytes that mark a file as UTF-8. An export must begin with them, while an import has
// to work with or without them.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Each test gets its own folder, catalog, scripted user interface and collection. The catalog is
// opened on the message file beside the executables, so a changed wording there fails the tests
// that spell the message out.
class CsvFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(m_catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  fs::path File(std::string_view name) const { return m_dir.Path() / name; }

  // A collection as the window starts one, holding a text the failed imports must keep.
  TTdTexts& Kept() {
    // The product index stays as constructed, which the refusal tests rely on when they expect
    // kDefaultProductIndex afterwards.
    m_kept.SetProduct(m_kept.ProductIndex, ProductRecord(kDefaultProductIndex).LineWidth);
    // The \r parts the two lines of the text, so GetLine(0, 0) gives "kept".
    m_kept.AddText("kept\rtext");
    return m_kept;
  }

  // Imports `csv`; the message shown when it was refused, else nothing.
  std::optional<std::string> Import(TTdTexts& texts, std::string_view csv) {
    // The bytes are given by the test as they are to stand on disk, so it controls the byte-order
    // mark, the line ends and malformed characters itself.
    test::WriteBytes(File("in.csv"), csv);
    // Messages from earlier steps are dropped, so the count below belongs to this import alone.
    m_ui.infos.clear();
    const bool loaded = LoadCsvFile(texts, File("in.csv"), m_ui, m_catalog);
    // The busy state must have ended after a refusal too. A refusal shows exactly one message,
    // however many faults the file has, and a successful import shows none.
    EXPECT_EQ(m_ui.busyDepth, 0);
    EXPECT_EQ(m_ui.infos.size(), loaded ? 0U : 1U);
    return loaded ? std::nullopt : std::optional<std::string>{m_ui.infos.back()};
  }

  test::TempDir m_dir;
  NationalStringList m_catalog;
  test::ScriptedUi m_ui;
  // Declared after m_ui and m_catalog, because members are constructed in declaration order and
  // this one is built from both.
  TTdTexts m_kept{m_ui, m_catalog};
};

// A full model's file with everything a translator's spreadsheet must carry through:
// national letters, both digit kinds, quotes, commas, blanks at the ends, both switches,
// and every setup value the header holds (font 10 included).
void FillFullFile(TTdTexts& texts) {
  texts.SetProduct(kVek72PN, ProductRecord(kVek72PN).LineWidth);
  // ':' follows '9' in ASCII, so it is '0' + 10: a font of 10 in a single character, which the
  // export writes out as "10". Text feedback is not set here, so the 1 expected for it in the
  // export is the value it has anyway.
  texts.SetSetupValue(kSetupFont, ':');
  texts.SetSetupValue(kSetupLightLevel, '2');
  texts.SetSetupValue(kSetupKeyFeedback, '0');
  // Letters outside ASCII are converted to code page 850 before they go to AddText. "=1+2" looks
  // like a formula to a spreadsheet, and the lone quote can only be written doubled inside an
  // enclosed cell.
  const std::vector<std::string> samples{
      Utf8ToCp850("Grösse, Mass: \"ÄÖÜ\""),
      "Temp #1#2.#3 ^0^1:^2^3",
      "  lead and trail  ",
      Utf8ToCp850("Élan; çà, ñ"),
      "=1+2",
      "\"",
  };
  // The six samples repeat through all numbers, while the remainders by 3, 2 and 5 vary the second
  // line and the two switches. Text 189 takes sample 189 % 6 = 3, has an empty second line because
  // 189 % 3 is 0, and has both switches off because neither 2 nor 5 divides it.
  for (int number = 0; number <= ProductRecord(kVek72PN).MaxTextNumber; ++number) {
    const std::string& line = samples[static_cast<std::size_t>(number) % samples.size()];
    texts.AddText(line + '\r' + (number % 3 == 0 ? "" : std::to_string(number) + ",x"));
    texts.SetPrint(number, number % 2 == 0);
    texts.SetAlarm(number, number % 5 == 0);
  }
}

// The collection goes to a.txt, is read back, exported to a.csv, imported into a fresh collection
// and saved as b.txt; LoadTextsFile and SaveTextsFile pick the format by the file extension.
// Comparing the two text files covers texts, digit marks, switches and setup values together, and
// the last check wants no message shown at any step.
TEST_F(CsvFileTest, TextFileThroughCsvComesBackByteForByte) {
  FillFullFile(m_kept);
  ASSERT_TRUE(m_kept.SaveToFile(File("a.txt")));

  TTdTexts loaded{m_ui, m_catalog};
  ASSERT_TRUE(LoadTextsFile(loaded, File("a.txt"), m_ui, m_catalog));
  ASSERT_TRUE(SaveTextsFile(loaded, File("a.csv"), m_ui, m_catalog));
  TTdTexts imported{m_ui, m_catalog};
  ASSERT_TRUE(LoadTextsFile(imported, File("a.csv"), m_ui, m_catalog)) << m_ui.infos.back();
  ASSERT_TRUE(SaveTextsFile(imported, File("b.txt"), m_ui, m_catalog));

  EXPECT_EQ(test::ReadBytes(File("b.txt")), test::ReadBytes(File("a.txt")));
  EXPECT_TRUE(m_ui.infos.empty());
}

TEST_F(CsvFileTest, CsvIsWhatSpreadsheetsOpenWithoutAsking) {
  FillFullFile(m_kept);
  ASSERT_TRUE(SaveCsvFile(m_kept, File("a.csv"), m_ui, m_catalog));
  const std::string csv = test::ReadBytes(File("a.csv"));

  // Asserted rather than expected: once the file is known to start with the header, the line feed
  // search below cannot find one at position 0, where at - 1 would wrap around.
  ASSERT_TRUE(csv.starts_with(std::string{kBom} + "Text,Line 1,Line 2,Alarm,Print\r\n")) << csv;
  // The first line of text 0 holds a comma and quotes, so its cell is enclosed and the inner
  // quotes are doubled. The empty cell after it is the second line, and both switches are 1
  // because 0 is a multiple of 5 and of 2.
  EXPECT_NE(csv.find("\r\nProduct,VEK-72P /N\r\nFont,10\r\nLight level,2\r\nKey feedback,0\r\n"
                     "Text feedback,1\r\n0,\"Grösse, Mass: \"\"ÄÖÜ\"\"\",,1,1\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\n1,Temp #1#2.#3 ^0^1:^2^3,\"1,x\",0,0\r\n"), std::string::npos);
  // The leading blanks are kept inside quotes, while the two trailing blanks given to AddText do
  // not reach the file. Alarm comes before Print, so "0,1" means no alarm, but print.
  EXPECT_NE(csv.find("\r\n2,\"  lead and trail\",\"2,x\",0,1\r\n"), std::string::npos);
  EXPECT_TRUE(csv.ends_with("\r\n189,\"Élan; çà, ñ\",,0,0\r\n"));
  // Every line end is CR LF: no line feed stands alone.
  for (std::size_t at = csv.find('\n'); at != std::string::npos; at = csv.find('\n', at + 1)) {
    ASSERT_EQ(csv[at - 1], '\r') << "at " << at;
  }
  // A model without switches has no switch columns.
  TTdTexts plain{m_ui, m_catalog};
  // A collection that was never given a product exports as VEK-70.
  ASSERT_TRUE(SaveCsvFile(plain, File("plain.csv"), m_ui, m_catalog));
  EXPECT_TRUE(test::ReadBytes(File("plain.csv"))
                  .starts_with(std::string{kBom} + "Text,Line 1,Line 2\r\nProduct,VEK-70\r\n"));
}

TEST_F(CsvFileTest, SpreadsheetsSavedCopyImportsWithItsEdits) {
  // Saved again by a spreadsheet: every field quoted, no byte-order mark, LF line ends,
  // columns reordered, padding columns, the switch words as numbers, a blank line.
  const std::string csv = "\"Print\",\"Text\",\"Line 2\",\"Line 1\",\"Alarm\",\"\"\n"
                          "\"\",\"Product\",\"\",\"vek-72p /n\",\"\",\"\"\n"
                          "\"\",\"Font\",\"\",\"3\",\"\",\"\"\n"
                          "\n"
                          "\"1\",\"0\",\"zweite, \"\"Zeile\"\"\",\"  Übersetzt #1^2\",\"0\",\"\"\n"
                          "\"0\",\"7\",\"\",\"Sieben\",\"1\",\"\"\n";
  TTdTexts& texts = Kept();
  ASSERT_EQ(Import(texts, csv), std::nullopt);
  EXPECT_EQ(texts.ProductIndex, kVek72PN);
  // The file gives two texts, yet the collection ends up with all 190 of the model, and the text
  // it held before is gone.
  EXPECT_EQ(texts.Count(), ProductRecord(kVek72PN).MaxTextNumber + 1);
  EXPECT_EQ(texts.SetupValue(kSetupFont), '3');
  EXPECT_EQ(texts.SetupValue(kSetupLightLevel), '4'); // not given: the default
  EXPECT_EQ(Cp850ToUtf8(texts.GetEditLine(0, 0)), "  Übersetzt #1^2");
  EXPECT_EQ(texts.GetEditLine(0, 1), "zweite, \"Zeile\"");
  EXPECT_TRUE(texts.GetPrint(0));
  EXPECT_FALSE(texts.GetAlarm(0));
  EXPECT_EQ(texts.GetEditLine(7, 0), "Sieben");
  EXPECT_TRUE(texts.GetAlarm(7));
  EXPECT_EQ(texts.GetEditLine(1, 0), ""); // texts the file leaves out are empty
}

// One refused file and the complete message it must produce, compared character for character.
struct BadCsv {
  // Becomes the end of the generated test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::string csv;
  std::string message; // in the shipped English catalog
};

// Ends a row with CR LF; cases about other line ends write their bytes without it.
std::string Row(std::string_view row) {
  return std::string{row} + "\r\n";
}

const std::string kHeader = Row("Text,Line 1,Line 2,Alarm,Print");

// CsvFileTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CsvRefusal : public CsvFileTest, public ::testing::WithParamInterface<BadCsv> {};

// Beyond the wording, each case checks that the refused import left the count, the text and the
// product as Kept() set them, so nothing from the rows before the fault may have been stored.
TEST_P(CsvRefusal, NamesTheLineAndKeepsTheCollection) {
  TTdTexts& texts = Kept();
  const std::optional<std::string> message = Import(texts, GetParam().csv);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, GetParam().message);
  EXPECT_EQ(texts.Count(), 1);
  EXPECT_EQ(texts.GetLine(0, 0), "kept");
  EXPECT_EQ(texts.ProductIndex, kDefaultProductIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvRefusal,
    ::testing::Values(
        BadCsv{"NotUtf8", kHeader + Row("0,ok,") + Row("1,gr\xF6\xDF,"),
               "Line 3 is not UTF-8 text. Save the file from the spreadsheet as \"CSV UTF-8\"."},
        BadCsv{"TruncatedUtf8AtTheEnd", kHeader + "0,\xC3",
               "Line 2 is not UTF-8 text. Save the "
               "file from the spreadsheet as \"CSV UTF-8\"."},
        BadCsv{"UnclosedQuote", kHeader + Row("0,a,b") + Row("1,\"open,") + Row("2,c,d"),
               "Line 3: a quote that opens a field here is never closed."},
        BadCsv{"StrayQuote", kHeader + Row("0,a \"b\" c,"),
               "Line 2: a quote stands inside a field. A field that holds quotes must be enclosed "
               "in quotes, each inner quote doubled."},
        BadCsv{"NumberOutsideTheModel", kHeader + Row("Product,VEK-70") + Row("100,a,b"),
               "Line 3: \"100\" is not a text number of the VEK-70 (0 to 99)."},
        BadCsv{"NumberOutsideAnyModel", kHeader + Row("5000,a,b"),
               "Line 2: \"5000\" is not a text number of the VEK-70 (0 to 99)."},
        BadCsv{"NotANumber", kHeader + Row("first,a,b"),
               "Line 2: \"first\" is not a text number of the VEK-70 (0 to 99)."},
        BadCsv{"NumberTwice", kHeader + Row("4,a,b") + Row("") + Row("4,c,d"),
               "Line 4: text 4 is given a second time."},
        BadCsv{"MoreColumns", kHeader + Row("0,a,b,0,0,extra"),
               "Line 2 has more columns than the first row of the file names."},
        BadCsv{"LineTooLong", kHeader + Row("3,123456789012345678901,"),
               "Line 2: line 1 of text 3 is longer than the 20 characters of the VEK-70."},
        BadCsv{"DigitsTooLong", kHeader + Row("3,,#1#2#3#4#5#6#7#8#9#A#B#C#D#E#F#0#1#2#3#4^5"),
               "Line 2: line 2 of text 3 is longer than the 20 characters of the VEK-70."},
        BadCsv{"LineBreakInALine", kHeader + Row("0,\"two\nlines\","),
               "Line 2, column Line 1: \"\\n\" is a line break or a character that the display "
               "cannot show."},
        BadCsv{"CharacterTheDisplayLacks", kHeader + Row("0,,\xE4\xB8\xAD"),
               "Line 2, column Line 2: \"\xE4\xB8\xAD\" is a line break or a character that the "
               "display cannot show."},
        // The display's graphics, which the texts' own code page (1252) lacks.
        BadCsv{"GraphicsTheTextsCannotKeep", kHeader + Row("0,Level \xE2\x96\x88\xE2\x96\x91,"),
               "Line 2, column Line 1: \"\xE2\x96\x88\" is a line break or a character that the "
               "display cannot show."},
        BadCsv{"EuroTheDisplayLacks", kHeader + Row("0,5 \xE2\x82\xAC,"),
               "Line 2, column Line 1: \"\xE2\x82\xAC\" is a line break or a character that the "
               "display cannot show."},
        // Code page 850 puts ß and ° on bytes the display takes for digits.
        BadCsv{"SharpSTheDisplayShowsAsADigit",
               kHeader + Row("0,Stra\xC3\x9F"
                             "e,"),
               "Line 2, column Line 1: \"\xC3\x9F\" is a line break or a character that the "
               "display cannot show."},
        BadCsv{"DegreeTheDisplayShowsAsADigit",
               kHeader + Row("0,,20\xC2\xB0"
                             "C"),
               "Line 2, column Line 2: \"\xC2\xB0\" is a line break or a character that the "
               "display cannot show."},
        BadCsv{
            "LoneHashAtTheLineEnd", kHeader + Row("0,Temperature #,too high"),
            "Line 2, column Line 1: the \"#\" at the end of the line marks no digit. Write \"##\" "
            "for a \"#\" the display shows as it is; a \"^\" of its own cannot be kept."},
        BadCsv{
            "LoneCaretAtTheLineEnd", kHeader + Row("0,,at ^"),
            "Line 2, column Line 2: the \"^\" at the end of the line marks no digit. Write \"##\" "
            "for a \"#\" the display shows as it is; a \"^\" of its own cannot be kept."},
        BadCsv{"HashBeforeALetter", kHeader + Row("0,Room #a,"),
               "Line 2, column Line 1: \"#a\" is no digit mark. A \"#\" takes 0 to 9 or A to F (a "
               "variable digit), a \"^\" takes 0 to 9 (a time/date digit); write \"##\" for a "
               "\"#\" the display shows as it is."},
        BadCsv{"CaretBeforeAHexLetter", kHeader + Row("0,^A,"),
               "Line 2, column Line 1: \"^A\" is no digit mark. A \"#\" takes 0 to 9 or A to F (a "
               "variable digit), a \"^\" takes 0 to 9 (a time/date digit); write \"##\" for a "
               "\"#\" the display shows as it is."},
        BadCsv{
            "HashBeforeAWideCharacter", kHeader + Row("0,#\xC3\x84,"),
            "Line 2, column Line 1: \"#\xC3\x84\" is no digit mark. A \"#\" takes 0 to 9 or A to "
            "F (a variable digit), a \"^\" takes 0 to 9 (a time/date digit); write \"##\" for a "
            "\"#\" the display shows as it is."},
        BadCsv{"UnknownProduct", kHeader + Row("Product,VEK-7") + Row("0,a,b"),
               "Line 2: \"VEK-7\" is not a valid value for Product."},
        BadCsv{"SettingTwice", kHeader + Row("Font,1") + Row("font,2"),
               "Line 3: Font is given a second time."},
        BadCsv{"BadSetupValue", kHeader + Row("Light level,5"),
               "Line 2: \"5\" is not a valid value for Light level."},
        BadCsv{"BadSwitch", kHeader + Row("0,a,b,yes,0"),
               "Line 2: \"yes\" is not a valid value for Alarm."},
        BadCsv{"CrOnlyLineEnds",
               "Text,Line 1,Line 2,Alarm,Print\rProduct,VEK-70\r\r0,a,b\r100,a,b\r",
               "Line 5: \"100\" is not a text number of the VEK-70 (0 to 99)."},
        BadCsv{"NotUtf8AfterCrOnlyLineEnds", "Text,Line 1,Line 2\r0,ok,\r1,gr\xF6\xDF,\r",
               "Line 3 is not UTF-8 text. Save the file from the spreadsheet as \"CSV UTF-8\"."},
        BadCsv{
            "NoHeader", Row("0,a,b"),
            "Line 1 must name the columns, separated by commas, semicolons or tabs: Text, Line 1, "
            "Line 2 and, where the model has them, "
            "Alarm and Print, each once."},
        BadCsv{
            "Empty", "",
            "Line 1 must name the columns, separated by commas, semicolons or tabs: Text, Line 1, "
            "Line 2 and, where the model has them, "
            "Alarm and Print, each once."}),
    [](const ::testing::TestParamInfo<BadCsv>& param) { return param.param.name; });

// A separator counts only if the header uses it. "zwei;drei" therefore needs quotes in the
// semicolon file but not in the tab file, and the comma in "Druck, hoch" splits no cell in either.
TEST_F(CsvFileTest, SemicolonsAndTabsAreFoundFromTheHeader) {
  // A German spreadsheet's "CSV UTF-8": a byte-order mark, semicolons, commas inside cells.
  const std::string semicolons = std::string{kBom} + "Text;Line 1;Line 2;Alarm;Print\r\n"
                                                     "Product;VEK-72P /N\r\n"
                                                     "0;Druck, hoch;\"zwei;drei\";1;0\r\n";
  // Tab-separated, with a comma in the header's quoted name and in a cell.
  const std::string tabs = "\"Text\"\tLine 1\tLine 2\tAlarm\tPrint\n"
                           "Product\tVEK-72P /N\n"
                           "0\tDruck, hoch\tzwei;drei\t1\t0\n";
  for (const std::string& csv : {semicolons, tabs}) {
    // Both passes share one collection, so the tab file is imported into what the semicolon file
    // left behind, after Kept() has run on it again.
    TTdTexts& texts = Kept();
    ASSERT_EQ(Import(texts, csv), std::nullopt) << csv;
    EXPECT_EQ(texts.ProductIndex, kVek72PN);
    EXPECT_EQ(texts.GetEditLine(0, 0), "Druck, hoch");
    EXPECT_EQ(texts.GetEditLine(0, 1), "zwei;drei");
    EXPECT_TRUE(texts.GetAlarm(0));
    EXPECT_FALSE(texts.GetPrint(0));
  }
}

// The same collection is exported once per separator, and each file must start with a header in
// that separator, since the import has nothing else to tell it by.
TEST_F(CsvFileTest, ExportsWithTheChosenSeparatorAndImportsItBack) {
  FillFullFile(m_kept);
  for (const auto& [separator, header] :
       {std::pair{CsvSeparator::Semicolon, "Text;Line 1;Line 2;Alarm;Print\r\n"},
        std::pair{CsvSeparator::Tab, "Text\tLine 1\tLine 2\tAlarm\tPrint\r\n"}}) {
    ASSERT_TRUE(SaveCsvFile(m_kept, File("a.csv"), m_ui, m_catalog, separator));
    const std::string csv = test::ReadBytes(File("a.csv"));
    EXPECT_TRUE(csv.starts_with(std::string{kBom} + header)) << csv;
    TTdTexts imported{m_ui, m_catalog};
    ASSERT_EQ(Import(imported, csv), std::nullopt);
    // Both collections are turned into CSV in the same form, so one comparison covers all exported
    // values whatever separator the file used.
    EXPECT_EQ(TextsToCsv(imported), TextsToCsv(m_kept));
  }
  // A cell holding the separator is quoted; a comma then needs no quotes.
  ASSERT_TRUE(SaveCsvFile(m_kept, File("b.csv"), m_ui, m_catalog, CsvSeparator::Semicolon));
  const std::string csv = test::ReadBytes(File("b.csv"));
  // Text 3 holds a semicolon and is enclosed; the second line of text 1, "1,x", holds only a comma
  // and stands bare.
  EXPECT_NE(csv.find("\r\n3;\"Élan; çà, ñ\";;0;0\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n1;Temp #1#2.#3 ^0^1:^2^3;1,x;0;0\r\n"), std::string::npos);
}

TEST_F(CsvFileTest, EveryFaultIsNamedInOneMessageInFileOrder) {
  // The product comes last, so the text too long for it is only known at the end; still it
  // is listed in its place between the others.
  TTdTexts& texts = Kept();
  const std::optional<std::string> message =
      Import(texts, kHeader + Row("0,Room #a,") + Row("1,123456789012345678901,") + Row("2,ok,") +
                        Row("3,,at ^") + Row("Product,VEK-70"));
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message,
            "The file was not imported; it has 3 faults:\n"
            "Line 2, column Line 1: \"#a\" is no digit mark. A \"#\" takes 0 to 9 or A to F (a "
            "variable digit), a \"^\" takes 0 to 9 (a time/date digit); write \"##\" for a \"#\" "
            "the display shows as it is.\n"
            "Line 3: line 1 of text 1 is longer than the 20 characters of the VEK-70.\n"
            "Line 5, column Line 2: the \"^\" at the end of the line marks no digit. Write \"##\" "
            "for a \"#\" the display shows as it is; a \"^\" of its own cannot be kept.");
  EXPECT_EQ(texts.GetLine(0, 0), "kept");
}

TEST_F(CsvFileTest, AFileOfFaultsListsTheFirstAndCountsTheRest) {
  std::string csv = kHeader;
  for (int row = 0; row < 25; ++row) {
    csv += Row("x" + std::to_string(row) + ",a,b");
  }
  const std::optional<std::string> message = Import(Kept(), csv);
  ASSERT_TRUE(message.has_value());
  EXPECT_TRUE(message->starts_with("The file was not imported; it has 25 faults:\nLine 2: \"x0\""))
      << *message;
  EXPECT_NE(message->find("\nLine 11: \"x9\""), std::string::npos);
  EXPECT_EQ(message->find("x10"), std::string::npos);
  EXPECT_TRUE(message->ends_with("\n… and 15 more.")) << *message;
}

TEST_F(CsvFileTest, FilesOverTheLimitAreRefusedUnread) {
  TTdTexts& texts = Kept();
  // The header comes on top of a full limit's worth of commas, so the file is over the limit by
  // the header's length. The commas would also be too many columns; getting the size message
  // instead shows that the size is checked first.
  const std::string huge = kHeader + std::string(kMaxCsvFileBytes, ',');
  const std::optional<std::string> message = Import(texts, huge);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, "The file " + File("in.csv").string() +
                          " is larger than 4 MB; it cannot be a list of display texts.");
  EXPECT_EQ(texts.GetLine(0, 0), "kept");
}

TEST_F(CsvFileTest, AWriteThatCannotStartSaysWhy) {
  // The folder "no" does not exist. The save must fail with the catalog's message for that path,
  // and must not create the folder on the way.
  ASSERT_FALSE(SaveCsvFile(Kept(), File("no/folder/a.csv"), m_ui, m_catalog));
  EXPECT_EQ(m_ui.infos.back(),
            m_catalog.LookupFormat("sInvalidFileName", {File("no/folder/a.csv").string()}));
  EXPECT_FALSE(fs::exists(File("no")));
}

// Case does not matter and only the last extension counts, so "texts.csv.bak" is a text file. A
// name of just "csv" has no extension, and whatever is not CSV falls back to the text format.
TEST(TextsFileFormat, TheExtensionDecides) {
  EXPECT_EQ(FormatOfFile("texts.csv"), TextsFileFormat::Csv);
  EXPECT_EQ(FormatOfFile("/a/b/TEXTS.CSV"), TextsFileFormat::Csv);
  EXPECT_EQ(FormatOfFile("texts.Csv"), TextsFileFormat::Csv);
  EXPECT_EQ(FormatOfFile("texts.txt"), TextsFileFormat::TextFile);
  EXPECT_EQ(FormatOfFile("csv"), TextsFileFormat::TextFile);
  EXPECT_EQ(FormatOfFile("texts.csv.bak"), TextsFileFormat::TextFile);
  EXPECT_EQ(FormatOfFile("texts"), TextsFileFormat::TextFile);
}

} // namespace
} // namespace dz
