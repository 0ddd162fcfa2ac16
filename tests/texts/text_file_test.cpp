#include "texts/td_texts.h"

#include "catalog_fixture.h"
#include "common/strings.h"
#include "texts/load_changes.h"
#include "texts/texts_file_format.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dz {
namespace {

constexpr char N = AttributeOf(ckNormal);
constexpr char V = AttributeOf(ckVariable);
constexpr char T = AttributeOf(ckTimeDate);

// The file's lines, split the way a person reads them (at CR LF).
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
  return lines;
}

std::string Header(std::string_view product) {
  return "PRODUCT TYPE =" + std::string{product} +
         "\r\nDISPLAY FONT =3\r\nLIGHT LEVEL =2\r\nKEY FEEDBACK =0\r\nTEXT FEEDBACK =0\r\n";
}

class TextFileTest : public test::CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    m_texts.SetProduct(m_texts.ProductIndex, 20);
  }
  const TMessageRecord& Message(int textIndex) const { return m_texts.Items(textIndex).Message; }
  bool Load(std::string_view bytes) {
    test::WriteBytes(File("texts.txt"), bytes);
    return m_texts.LoadFromFile(File("texts.txt"));
  }

  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(TextFileTest, NewCollectionIsSavedWithHeaderAndOneGroupPerText) {
  ASSERT_TRUE(m_texts.SaveToFile(File("new.txt")));
  const std::vector<std::string> lines = Lines(test::ReadBytes(File("new.txt")));
  ASSERT_EQ(lines.size(), 305U);
  EXPECT_EQ(lines[0], "PRODUCT TYPE =VEK-70");
  EXPECT_EQ(lines[1], "DISPLAY FONT =5");
  EXPECT_EQ(lines[2], "LIGHT LEVEL =4");
  EXPECT_EQ(lines[3], "KEY FEEDBACK =1");
  EXPECT_EQ(lines[4], "TEXT FEEDBACK =1");
  EXPECT_EQ(lines[5], "-- 000 -------------");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[302], "-- 099 -------------");
  EXPECT_TRUE(m_ui.infos.empty());
  EXPECT_EQ(m_ui.busyCalls, 1);
  EXPECT_EQ(m_ui.busyDepth, 0);
}

TEST_F(TextFileTest, SeparatorsCarryTheMarksTheProductShows) {
  m_texts.SetPrint(5, true);
  m_texts.SetAlarm(5, true);
  const std::pair<std::uint8_t, std::string> cases[] = {{13, "-- 005 --PA---------"},
                                                        {9, "-- 005 --A----------"}};
  for (const auto& [product, separator] : cases) {
    m_texts.SetProduct(product, m_texts.LineWidth);
    ASSERT_TRUE(m_texts.SaveToFile(File("marks.txt")));
    EXPECT_EQ(Lines(test::ReadBytes(File("marks.txt")))[5 + 3 * 5], separator);
  }
}

#ifndef _WIN32
// A program out of descriptors says so: no change to the file would help. The limit is
// set in a child, so that it stays there (Windows has neither the limit nor fork).
TEST_F(TextFileTest, AFileNotOpenedForWantOfDescriptorsSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own, which the limit takes";
#endif
  test::WriteBytes(File("texts.txt"), Header("VEK-91"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit few{3, 3}; // standard input, output and error only
    bool told = false;
    if (::setrlimit(RLIMIT_NOFILE, &few) == 0) {
      m_ui.infos.clear();
      told = !m_texts.LoadFromFile(File("texts.txt")) && m_ui.infos.size() == 1 &&
             m_ui.infos[0].find(std::strerror(EMFILE)) != std::string::npos;
    }
    ::_exit(told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "too many open files not named";
}
#endif

TEST_F(TextFileTest, SavedFileLoadsBackAsItWas) {
  m_texts.SetProduct(14, m_texts.LineWidth); // VEK-72P /N: print and alarm marked
  m_texts.SetSetupValue(kSetupFont, ':');
  m_texts.SetSetupValue(kSetupLightLevel, '2');
  m_texts.SetSetupValue(kSetupKeyFeedback, '0');
  m_texts.SetSetupValue(5, 'x'); // not in the file
  m_texts.SetLine(0, 0, "Stra\xDF\x65 \xE5");
  m_texts.SetText(1, {{"T1", "09"}, {std::string{N, N}, std::string{V, T}}});
  m_texts.SetPrint(1, true);
  m_texts.SetAlarm(188, true);
  m_texts.SetLine(189, 1, "last");
  ASSERT_TRUE(m_texts.SaveToFile(File("round.txt")));

  TTdTexts loaded{m_ui, m_catalog};
  ASSERT_TRUE(loaded.LoadFromFile(File("round.txt")));
  EXPECT_EQ(loaded.ProductIndex, 14);
  EXPECT_EQ(loaded.LineWidth, 20);
  EXPECT_EQ(loaded.Setup, ":2    01" + std::string(24, ' '));
  EXPECT_EQ(loaded.Count(), 190);
  EXPECT_EQ(loaded.GetLine(0, 0), "Stra\xDF\x65 \xE5");
  EXPECT_EQ(loaded.Items(1).Message.Lines[1], "09");
  EXPECT_EQ(loaded.Items(1).Message.Attributes[1], (std::string{V, T}));
  EXPECT_EQ(loaded.GetLine(189, 1), "last");
  EXPECT_TRUE(loaded.GetPrint(1));
  EXPECT_FALSE(loaded.GetAlarm(1));
  EXPECT_TRUE(loaded.GetAlarm(188));
  // The ß comes back as it was, and the load says the display cannot show it.
  ASSERT_EQ(m_ui.infos.size(), 1U);
  EXPECT_NE(m_ui.infos[0].find("sUndisplayableTexts"), std::string::npos) << m_ui.infos[0];
}

TEST_F(TextFileTest, MarksOutsideAsciiAreWrittenAndReadInTheFileCodePage) {
  UseLanguage("Umlaut");
  m_texts.SetProduct(13, m_texts.LineWidth);
  m_texts.SetPrint(2, true);
  m_texts.SetAlarm(2, true);
  ASSERT_TRUE(m_texts.SaveToFile(File("umlaut.txt")));
  EXPECT_EQ(Lines(test::ReadBytes(File("umlaut.txt")))[5 + 3 * 2], "-- 002 --\xC4\xD6---------");
  TTdTexts loaded{m_ui, m_catalog};
  ASSERT_TRUE(loaded.LoadFromFile(File("umlaut.txt")));
  EXPECT_TRUE(loaded.GetPrint(2));
  EXPECT_TRUE(loaded.GetAlarm(2));
}

TEST_F(TextFileTest, HeaderValuesAreFoundWhereverTheLineHasThem) {
  ASSERT_TRUE(Load("garbage line\r\n\r\n  product   type = vek - 72 /n\r\ndisplay font=9x\r\n"
                   "LIGHT LEVEL 3\r\nKEY FEEDBACK =7\r\n-- 000 --\r\na\r\nb\r\n"));
  EXPECT_EQ(m_texts.ProductIndex, 10);
  EXPECT_EQ(m_texts.Setup.substr(0, 8), "94    11");
  EXPECT_EQ(m_texts.Count(), 1);
}

TEST_F(TextFileTest, HeaderRulesTable) {
  const struct {
    std::string file;
    int product;
    int lineWidth;
    std::string setup; // positions 1 to 8
  } cases[] = {
      // No header: the defaults, and the line width stays what it was.
      {"-- 000 --\r\nab\r\ncd\r\n", 5, 17, "54    11"},
      {Header("VEK-91"), 45, 24, "32    00"},
      {Header("VEK-99"), 6, 20, "32    00"},
      {Header("") + "PRODUCT TYPE =VEK-91\r\n", 45, 24, "32    00"},
      {"DISPLAY FONT =0\r\nLIGHT LEVEL =5\r\nKEY FEEDBACK =\r\n", 5, 17, "54    11"},
  };
  for (const auto& c : cases) {
    m_texts.SetProduct(m_texts.ProductIndex, 17);
    ASSERT_TRUE(Load(c.file)) << c.file;
    EXPECT_EQ(m_texts.ProductIndex, c.product) << c.file;
    EXPECT_EQ(m_texts.LineWidth, c.lineWidth) << c.file;
    EXPECT_EQ(m_texts.Setup.substr(0, 8), c.setup) << c.file;
  }
}

// A file is found by the header and mark texts of every language in the catalog, so one
// saved under another language loads whole; the current language's own lower-case header
// text still matches nothing, but the other languages' do.
TEST_F(TextFileTest, FileOfAnotherLanguageLoadsWhole) {
  UseLanguage("Other");
  m_texts.SetProduct(14, m_texts.LineWidth); // VEK-72P /N: print and alarm marked
  m_texts.SetSetupValue(kSetupFont, '8');
  m_texts.SetPrint(3, true);
  m_texts.SetAlarm(4, true);
  m_texts.SetLine(4, 1, "vier");
  ASSERT_TRUE(m_texts.SaveToFile(File("other.txt")));
  const std::string bytes = test::ReadBytes(File("other.txt"));
  ASSERT_EQ(Lines(bytes)[0], "MODELL:=VEK-72P /N");
  ASSERT_EQ(Lines(bytes)[5 + 3 * 3], "-- 003 --D----------");

  for (const std::string_view language : {"English", "Lower", "Umlaut"}) {
    UseLanguage(language);
    TTdTexts loaded{m_ui, m_catalog};
    ASSERT_TRUE(loaded.LoadFromFile(File("other.txt"))) << language;
    EXPECT_EQ(loaded.ProductIndex, 14) << language;
    EXPECT_EQ(loaded.Setup.substr(0, 8), "84    11") << language;
    EXPECT_TRUE(loaded.GetPrint(3) && !loaded.GetAlarm(3)) << language;
    EXPECT_TRUE(loaded.GetAlarm(4) && !loaded.GetPrint(4)) << language;
    EXPECT_EQ(loaded.GetLine(4, 1), "vier") << language;
  }
  UseLanguage("Lower");
  ASSERT_TRUE(Load(Header("VEK-91")));
  EXPECT_EQ(m_texts.ProductIndex, 45);
}

TEST_F(TextFileTest, GroupsGiveTextsInOrderAndFlagsByNumber) {
  ASSERT_TRUE(Load(Header("VEK-72P") + "-- 000 --\r\nzero\r\n\r\n"
                                       "-- 001 --P\r\none\r\n#1\r\n"
                                       "-- 250 --\r\nskipped\r\nskipped\r\n"
                                       "-- no number --PA\r\nskipped\r\nskipped\r\n"
                                       "-- 007 --pa\r\nseven\r\n^5\r\n"
                                       "-- 0000000000000000000000000000008 --\r\neight\r\n\r\n"
                                       "-- 99999999999999999999999999 --\r\nskipped\r\n\r\n"
                                       "-- 009 --\r\nincomplete\r\n"));
  EXPECT_EQ(m_texts.Count(), 5) << "a last text without its second line is kept";
  EXPECT_EQ(m_texts.GetLine(4, 0), "incomplete");
  EXPECT_EQ(m_texts.GetLine(0, 0), "zero");
  EXPECT_EQ(m_texts.GetLine(1, 0), "one");
  EXPECT_EQ(Message(1).Attributes[1], std::string{V});
  EXPECT_EQ(m_texts.GetLine(2, 0), "seven");
  EXPECT_EQ(Message(2).Attributes[1], std::string{T});
  EXPECT_EQ(m_texts.GetLine(3, 0), "eight");
  EXPECT_EQ(m_texts.TextFlags[1], 129);
  EXPECT_EQ(m_texts.TextFlags[2], 128);
  EXPECT_EQ(m_texts.TextFlags[7], 131); // the flags go to the separator's number
  EXPECT_EQ(m_texts.TextFlags[0], 128);
}

// One file written with each kind of line end, as editors and git leave them.
TEST_F(TextFileTest, EveryLineEndLoadsTheSameTexts) {
  const auto file = [](std::string_view end) {
    std::string bytes = "PRODUCT TYPE =VEK-72";
    for (const std::string_view line :
         {"DISPLAY FONT =3", "LIGHT LEVEL =2", "KEY FEEDBACK =0", "TEXT FEEDBACK =0",
          "-- 000 -------------", "Temperature #1#2", "", "-- 001 --A----------", "Pump",
          "^0^1:^2^3"}) {
      bytes.append(end).append(line);
    }
    return bytes.append(end);
  };
  const std::string lineFeeds = file("\n");
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"CR LF", file("\r\n")},
      {"LF", lineFeeds},
      {"CR", file("\r")},
      {"LF, none after the last line", lineFeeds.substr(0, lineFeeds.size() - 1)},
      {"mixed", "PRODUCT TYPE =VEK-72\nDISPLAY FONT =3\r\nLIGHT LEVEL =2\rKEY FEEDBACK =0\n"
                "TEXT FEEDBACK =0\n-- 000 -------------\r\nTemperature #1#2\r\n\n"
                "-- 001 --A----------\rPump\n^0^1:^2^3\r\n"},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    m_texts.Clear();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(m_texts.ProductIndex, 9);
    EXPECT_EQ(m_texts.SetupValue(kSetupFont), '3');
    EXPECT_EQ(m_texts.SetupValue(kSetupTextFeedback), '0');
    ASSERT_EQ(m_texts.Count(), 2);
    EXPECT_EQ(m_texts.GetEditLine(0, 0), "Temperature #1#2");
    EXPECT_EQ(m_texts.GetLine(0, 1), "");
    EXPECT_EQ(m_texts.GetEditLine(1, 1), "^0^1:^2^3");
    EXPECT_TRUE(m_texts.GetAlarm(1));
    EXPECT_TRUE(m_ui.infos.empty());
    // Saving writes CR LF whatever the file had.
    ASSERT_TRUE(m_texts.SaveToFile(File("saved.txt")));
    const std::vector<std::string> lines = Lines(test::ReadBytes(File("saved.txt")));
    ASSERT_GT(lines.size(), 10U);
    EXPECT_EQ(lines[6], "Temperature #1#2");
  }
}

TEST_F(TextFileTest, CtrlZEndsTheFileAndEveryOtherByteButNulIsText) {
  std::string noisy; // every byte that cannot end a line or the file, and is no NUL
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n' && byte != 0x1A) {
      noisy += static_cast<char>(byte);
    }
  }
  m_texts.SetProduct(m_texts.ProductIndex, 255);
  std::string file = "-- 000 --\r\na\r\r\n";      // CR, then CR LF: an empty line
  file += "-- 001 --\r\n" + noisy + "\r\n\r\n";   // every other byte is text
  file += "-- 002 --\r\nlast\r\nno line end\x1A"; // the end of the file ends a line
  file += "-- 003 --\r\nafter\r\nCtrl-Z\x01\r\n";
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(m_texts.Count(), 3);
  EXPECT_EQ(m_texts.GetLine(0, 0), "a");
  EXPECT_EQ(m_texts.GetLine(0, 1), "");
  EXPECT_FALSE(m_texts.GetLine(1, 0).empty());
  EXPECT_EQ(m_texts.GetLine(2, 1), "no line end");
}

// Any bytes would load as some texts; a file that holds none is refused before the texts
// change, naming the file.
TEST_F(TextFileTest, AFileThatHoldsNoTextsIsRefusedAndTheTextsStay) {
  std::mt19937 random{7};
  std::uniform_int_distribution<int> byte{0, 255};
  std::string noise;
  for (int i = 0; i < 5000; ++i) {
    noise += static_cast<char>(byte(random));
  }
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"a 0-byte file", "", "sEmptyTextFile"},
      {"a spreadsheet (zip)", std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml",
       "sNotATextsFile"},
      {"an executable",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0",
                   9),
       "sNotATextsFile"},
      {"random bytes", noise, "sNotATextsFile"},
      {"a NUL after good texts", "-- 000 --\r\na\r\n\r\n-- 001 --\r\nb" + std::string(1, '\0'),
       "sNotATextsFile"},
      {"prose without header or separator",
       "Dear reader,\r\nthese are notes.\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"
       "-- 000 --\r\n",
       "sNotATextsFile"},
      {"blank lines only", "\r\n\r\n", "sNotATextsFile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_texts.Clear();
    m_texts.SetProduct(13, 20);
    m_texts.AddText("kept");
    m_ui.infos.clear();
    EXPECT_FALSE(Load(c.bytes));
    ASSERT_EQ(m_ui.infos.size(), 1U);
    EXPECT_NE(m_ui.infos[0].find(c.message), std::string::npos) << m_ui.infos[0];
    EXPECT_NE(m_ui.infos[0].find("texts.txt"), std::string::npos) << "names the file";
    EXPECT_EQ(m_texts.GetLine(0, 0), "kept");
    EXPECT_EQ(m_texts.ProductIndex, 13);
  }
}

TEST_F(TextFileTest, MoreThanTwoHundredTextsKeepTheFirstTwoHundred) {
  std::string file = Header("VEK-71");
  for (int i = 0; i < 201; ++i) {
    file += "-- " + std::to_string(i % 200) + " --" + (i == 200 ? "P" : "") + "\r\ntext " +
            std::to_string(i) + "\r\n\r\n";
  }
  EXPECT_FALSE(Load(file));
  EXPECT_EQ(m_ui.infos, std::vector<std::string>{"Too many texts"});
  EXPECT_EQ(m_texts.Count(), 200);
  EXPECT_EQ(m_texts.GetLine(199, 0), "text 199");
  EXPECT_EQ(m_texts.TextFlags[0], 128); // the refused group changed nothing
  EXPECT_EQ(m_texts.ProductIndex, 6);
}

// A save drops the texts past the model's last number; the load says how many hold
// something, while the file is still at hand. Empty ones lose nothing and are not counted.
TEST_F(TextFileTest, TextsBeyondTheModelAreCountedOnLoad) {
  const struct {
    std::string product;
    std::vector<std::string> infos;
  } cases[] = {{"VEK-70", {"51 beyond VEK-70"}}, {"VEK-71", {}}};
  for (const auto& c : cases) {
    std::string file = Header(c.product);
    for (int i = 0; i < 200; ++i) {
      const bool filled = i < 150;
      file += "-- " + std::to_string(i) + " --" + (i == 180 ? "A" : "") + "\r\n" +
              (filled ? "text " + std::to_string(i) : "") + "\r\n\r\n";
    }
    m_ui.infos.clear();
    ASSERT_TRUE(Load(file)) << c.product;
    EXPECT_EQ(m_texts.Count(), 200);
    EXPECT_EQ(m_ui.infos, c.infos) << c.product;
  }
}

// A normal "^" (read from a display) has no form in the file: the save names the texts
// that lose it, once, and keeps it in memory. A normal "#" is written "##".
// Groups numbered past what a display holds are skipped, as the format says, but named on
// the load; a save then names the texts past the model, in the words every writer uses.
TEST_F(TextFileTest, TextsNoDisplayHoldsAreNamedOnLoadAndSave) {
  std::string file = Header("VEK-70");
  std::vector<int> numbers(102);
  std::iota(numbers.begin(), numbers.end(), 0);
  numbers.insert(numbers.end(), {202, 200, 201, 259, 99999, 200});
  for (const int number : numbers) {
    file += "-- " + std::to_string(number) + " --\r\ntext " + std::to_string(number) + "\r\n\r\n";
  }
  // Too long for a text number (a date, say): not named as one, but its texts are lost all
  // the same, and the note on what the reader changed says so.
  file += "-- 2026-12-16 --\r\nno text a person numbered\r\n\r\n";
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(m_texts.Count(), 102);
  EXPECT_EQ(m_texts.NotLoaded, (std::vector<int>{200, 201, 202, 259, 99999}));
  EXPECT_EQ(m_texts.ReaderChanges.separatorsWithoutNumber, std::vector<int>{6 + 3 * 108});
  EXPECT_EQ(m_ui.infos, std::vector<std::string>{"Not loaded 200 to 202, 259, 99999\n\n"
                                                 "2 beyond VEK-70\n\nsReaderNoNumber 330"})
      << "one note";
  m_ui.infos.clear();
  ASSERT_TRUE(m_texts.SaveToFile(File("saved.txt")));
  EXPECT_EQ(m_ui.infos, std::vector<std::string>{"Left out 100, 101 past VEK-70 99"});
}

// A display's graphics have no place in the stored code page: a read puts "?" in their
// place and marks the text, and a save names the texts that still hold a "?" from it.
TEST_F(TextFileTest, CharactersAReadLostAreNamedOnSave) {
  m_texts.SetProduct(5);
  for (int i = 0; i < 4; ++i) {
    m_texts.AddText("\r");
  }
  m_texts.SetDisplayLine(1, 0, "Level \xDB\xB0"); // code page 850: full and light shade
  m_texts.SetDisplayLine(2, 1, "Why?");           // a question mark of its own
  m_texts.SetDisplayLine(3, 0, "\xB2");
  m_texts.SetLine(3, 0, "fixed"); // the user replaced the "?"
  EXPECT_EQ(m_texts.GetLine(1, 0), "Level ??");
  ASSERT_TRUE(m_texts.SaveToFile(File("saved.txt")));
  EXPECT_EQ(m_ui.infos, std::vector<std::string>{"Characters lost in 001"});
}

TEST_F(TextFileTest, SaveNamesTheTextsThatLoseANormalCaret) {
  const std::string normal(4, N);
  m_texts.SetText(2, {{"a^b#", ""}, {normal, ""}});
  m_texts.SetText(7, {{"", "^^"}, {"", std::string{N, T}}});
  m_texts.SetText(9, {{"^1", ""}, {std::string{T, N}, ""}});
  m_texts.SetText(150, {{"x^", ""}, {std::string{N, N}, ""}}); // beyond VEK-70: not saved
  ASSERT_TRUE(m_texts.SaveToFile(File("caret.txt")));
  EXPECT_EQ(m_ui.infos,
            (std::vector<std::string>{"Left out 150 past VEK-70 99", "Caret lost in 002, 007"}));
  const std::vector<std::string> lines = Lines(test::ReadBytes(File("caret.txt")));
  EXPECT_EQ(lines[5 + 3 * 2 + 1], "ab##");
  EXPECT_EQ(lines[5 + 3 * 7 + 2], "^^");
  EXPECT_EQ(lines[5 + 3 * 9 + 1], "^^1");
  EXPECT_EQ(m_texts.GetLine(2, 0), "a^b#");
}

// The spreadsheet file has the text file's edit form, and loses what it loses: both name it
// in the same words.
TEST_F(TextFileTest, TheSpreadsheetWriterNamesWhatItCannotCarryAsTheTextFileDoes) {
  m_texts.SetText(4, {{"a^b", ""}, {std::string(3, N), ""}});
  m_texts.SetText(120, {{"far", ""}, {std::string(3, N), ""}});
  const std::vector<std::string> expected{"Left out 120 past VEK-70 99", "Caret lost in 004"};
  for (const char* name : {"texts.txt", "texts.csv"}) {
    m_ui.infos.clear();
    ASSERT_TRUE(SaveTextsFile(m_texts, File(name), m_ui, m_catalog)) << name;
    EXPECT_EQ(m_ui.infos, expected) << name;
  }
}

TEST_F(TextFileTest, MissingFileShowsItsNameAndLeavesTheTexts) {
  m_texts.AddText("kept");
  // The system's reason tells a missing file from a folder; Windows refuses a folder's
  // open as a file as access denied.
#ifdef _WIN32
  constexpr int kFolderReason = EACCES;
#else
  constexpr int kFolderReason = EISDIR;
#endif
  for (const auto& [name, reason] :
       {std::pair{File("missing.txt"), ENOENT}, std::pair{m_dir.Path(), kFolderReason}}) {
    m_ui.infos.clear();
    EXPECT_FALSE(m_texts.LoadFromFile(name));
    EXPECT_EQ(m_ui.infos, std::vector<std::string>{"File " + name.string() + " not found (" +
                                                   std::strerror(reason) + ")"});
    EXPECT_EQ(m_texts.GetLine(0, 0), "kept");
  }
  EXPECT_EQ(m_ui.busyDepth, 0);
}

TEST_F(TextFileTest, ReadFailureKeepsWhatWasRead) {
  // Reading a process's memory at address 0 fails: a regular file that cannot be read.
  if (::access("/proc/self/mem", R_OK) != 0) {
    GTEST_SKIP() << "no /proc/self/mem";
  }
  m_texts.AddText("old");
  EXPECT_FALSE(m_texts.LoadFromFile("/proc/self/mem"));
  EXPECT_EQ(m_ui.infos, std::vector<std::string>{"Read error"});
  EXPECT_EQ(m_texts.Count(), 0);
}

TEST_F(TextFileTest, OverlongLinesLoadInBoundedMemory) {
  const std::string file = "-- 000 --\r\n" + std::string(3'000'000, 'x') + "\r\nb\r\n";
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(m_texts.GetLine(0, 0), std::string(20, 'x'));
  EXPECT_EQ(m_ui.infos.size(), 1U) << "what the reader changed: the cut line";
  EXPECT_EQ(m_texts.ReaderChanges.cutTexts.front(), 0);
}

// The reader keeps the format's rules but says what they changed of the file's texts, in one
// note; a file an editor left without the last text's empty second line loses nothing.
TEST_F(TextFileTest, WhatTheReaderChangesIsListedAndNoted) {
  const std::string fits = std::string(19, 'w') + "#1  "; // 19 and a digit, trailing blanks
  const auto with = [](auto set) {
    LoadChanges changes;
    set(changes);
    return changes;
  };
  const struct {
    const char* name;
    std::string file;
    LoadChanges changes;
    int count;
  } cases[] = {
      {"the last text ends after its first line",
       "-- 000 --\r\nzero\r\n\r\n-- 001 --\r\nlast",
       {},
       2},
      {"a separator without digits",
       "-- 000 --\r\na\r\n\r\n-- --- --\r\nb\r\n\r\n-- 001 --\r\nc\r\n\r\n",
       with([](LoadChanges& c) { c.separatorsWithoutNumber = {4}; }), 2},
      {"a line wider than the model",
       "-- 000 --\r\n" + fits + "\r\n\r\n-- 001 --\r\n\r\n" + std::string(21, 'x') + "\r\n",
       with([](LoadChanges& c) { c.cutTexts = {1}; }), 2},
      {"one line deleted: the next separator stands as a text line",
       "-- 000 --\r\na\r\n-- 001 --\r\nb\r\n\r\n-- 002 --\r\nc\r\n\r\n", with([](LoadChanges& c) {
         c.shiftedNear = 3;
         c.separatorsWithoutNumber = {4, 7};
       }),
       1},
      {"one line added: a separator stands as a first line",
       "-- 000 --\r\na\r\n\r\nextra\r\n-- 001 --\r\nb\r\n\r\n-- 002 --\r\nc\r\n\r\n",
       with([](LoadChanges& c) {
         c.shiftedNear = 5;
         c.separatorsWithoutNumber = {4, 7};
       }),
       1},
      {"a lone # at a line's end, in its middle, and a lone ^",
       "-- 000 --\r\nPress #\r\nfor help\r\n-- 001 --\r\nRoom #b, ##1 ^_^\r\n#F^1\r\n",
       with([](LoadChanges& c) {
         c.loneMarks = {{2, 7}, {5, 6}, {5, 14}, {5, 16}};
       }),
       2},
      {"an unknown model name", "PRODUCT TYPE =VEK-72X\r\n-- 000 --\r\na\r\n\r\n",
       with([](LoadChanges& c) { c.unknownModel = "VEK-72X"; }), 1},
      {"UTF-8 without a byte-order mark",
       "-- 000 --\r\nHeizhaus S\xC3\xBC"
       "d\r\n\r\n",
       with([](LoadChanges& c) { c.readAsUtf8 = true; }), 1},
      {"UTF-8 with a byte-order mark and a character code page 850 lacks",
       "\xEF\xBB\xBF-- 000 --\r\nBrenner l\xC3\xA4uft\r\n\xE2\x82\xAC 5\r\n",
       with([](LoadChanges& c) {
         c.readAsUtf8 = true;
         c.lostCharacterLines = {3};
       }),
       1},
      {"texts out of number order", "-- 001 --\r\none\r\n\r\n-- 000 --\r\nzero\r\n\r\n",
       with([](LoadChanges& c) {
         c.misplacedTexts = {1, 0};
       }),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_ui.infos.clear();
    ASSERT_TRUE(Load(c.file));
    EXPECT_EQ(m_texts.Count(), c.count);
    EXPECT_EQ(m_texts.ReaderChanges, c.changes);
    EXPECT_EQ(m_ui.infos.size(), c.changes.Empty() && !c.changes.readAsUtf8 ? 0U : 1U);
  }
  EXPECT_EQ(m_texts.GetLine(0, 0), "one") << "kept where the format places it";
  EXPECT_EQ(m_texts.GetLine(1, 0), "zero");

  ASSERT_TRUE(Load("-- 000 --\r\nzero\r\n\r\n-- 001 --P\r\nlast"));
  EXPECT_EQ(m_texts.GetLine(1, 0), "last");
  EXPECT_EQ(m_texts.GetLine(1, 1), "");
  EXPECT_TRUE(m_texts.GetPrint(1));

  // Every change in one note; a save writes the texts as they stand and ends the list.
  m_ui.infos.clear();
  ASSERT_TRUE(Load("-- 002 --\r\n" + std::string(30, 'x') + "\r\n\r\n-- x --\r\n\r\n\r\n"));
  ASSERT_EQ(m_ui.infos.size(), 1U);
  for (const char* key : {"sReaderNoNumber", "sReaderCutLines", "sReaderOutOfOrder"}) {
    EXPECT_NE(m_ui.infos[0].find(key), std::string::npos) << key;
  }
  ASSERT_TRUE(m_texts.SaveToFile(File("saved.txt")));
  EXPECT_TRUE(m_texts.ReaderChanges.Empty());
}

// What a person's editor writes is UTF-8; it loads as the letters it holds, and the note says
// how it was read, leading with the cause when the file slipped out of step.
TEST_F(TextFileTest, Utf8LoadsAsItsLettersAndTheNoteLeadsWithTheCause) {
  ASSERT_TRUE(Load("\xEF\xBB\xBF" + Header("VEK-72") +
                   "-- 000 --\r\nHeizhaus S\xC3\xBC"
                   "d\r\nBrenner l\xC3\xA4uft\r\n"));
  EXPECT_EQ(m_texts.ProductIndex, 9) << "the mark does not hide the header";
  EXPECT_EQ(m_texts.GetLine(0, 0), "Heizhaus S\xFC"
                                   "d");
  EXPECT_EQ(m_texts.GetLine(0, 1), "Brenner l\xE4uft");
  ASSERT_EQ(m_ui.infos.size(), 1U);
  EXPECT_NE(m_ui.infos[0].find("sReaderUtf8"), std::string::npos);

  std::string shifted = "-- 000 --\r\na\r\n";
  for (int i = 1; i < 60; ++i) {
    shifted += "-- " + ZeroPaddedNumber(i, 3) + " --\r\nline\r\n\r\n";
  }
  m_ui.infos.clear();
  ASSERT_TRUE(Load(shifted));
  ASSERT_EQ(m_ui.infos.size(), 1U);
  const std::string& note = m_ui.infos[0];
  EXPECT_EQ(note.find("sReaderShifted 3"), 0U) << note;
  EXPECT_NE(note.find("sAndMore"), std::string::npos) << "the places are cut short: " << note;
  EXPECT_LT(note.size(), 400U) << note;
}

TEST_F(TextFileTest, TextsTheDisplayCannotShowAreNamedOnLoad) {
  // Code page 850: 0xE1 is ß, 0xF8 the degree sign, both on digit bytes of the display.
  ASSERT_TRUE(Load("-- 000 --\r\nok\r\n\r\n-- 001 --\r\nStra\xE1"
                   "e 20\xF8"
                   "C\r\n\r\n"));
  ASSERT_EQ(m_ui.infos.size(), 1U);
  EXPECT_NE(m_ui.infos[0].find("sUndisplayableTexts"), std::string::npos) << m_ui.infos[0];
  EXPECT_EQ(m_texts.GetLine(1, 0), "Stra\xDF"
                                   "e 20\xB0"
                                   "C")
      << "kept as the file has it";
}

TEST(EditLineWidthTest, DigitsCountOnceAndTrailingBlanksNotAtAll) {
  EXPECT_EQ(EditLineWidth("ab#1^2"), 4);
  EXPECT_EQ(EditLineWidth("ab  "), 2);
  EXPECT_EQ(EditLineWidth("#G x"), 2) << "a mark without a digit is dropped with the next";
  EXPECT_EQ(EditLineWidth("##^^"), 2);
  EXPECT_EQ(EditLineWidth("#1  "), 1);
}

} // namespace
} // namespace dz
