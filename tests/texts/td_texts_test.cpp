/*
 * Checks the text collection through the three forms a line can take: the stored form, with one
 * attribute per character, the edit form, with "#" and "^" as escapes, and the bytes sent to the
 * display. Most tests put a text in by one form and read it back by another, so a change to one
 * conversion usually shows in several tests. Storing cuts lines to the line width and fits the
 * attributes to them. The rest covers the setup, the switches and the limits, which share the same
 * object. AddText writes at Count and raises it, while SetText writes to a given index and leaves
 * Count alone.
 */
#include "texts/td_texts.h"

#include "catalog_fixture.h"
#include "common/strings.h"
#include "texts/text_range_error.h"

#include <gtest/gtest.h>

#include <string>

namespace dz {
namespace {

constexpr char N = AttributeOf(ckNormal);
constexpr char V = AttributeOf(ckVariable);
constexpr char T = AttributeOf(ckTimeDate);

std::string Kinds(std::initializer_list<char> kinds) {
  return std::string(kinds);
}

class TdTextsTest : public test::CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    // The second argument sets the line width apart from the product; the expected padding and
    // cutting below count on 20.
    m_texts.SetProduct(m_texts.ProductIndex, 20);
  }
  const TMessageRecord& Message(int textIndex) const { return m_texts.Items(textIndex).Message; }

  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(TdTextsTest, EditTextBecomesStoredDisplayAndEditForms) {
  m_texts.AddText("AB#1C^5");
  EXPECT_EQ(Message(0).Lines[0], "AB1C5");
  EXPECT_EQ(Message(0).Attributes[0], Kinds({N, N, V, N, T}));
  // A variable digit goes out as 0xF0 plus its value and a time digit as 0xE0 plus its value. The
  // literal is split because the C would otherwise be read as part of the hex escape. Five
  // characters and 15 blanks make the 20 of the line.
  EXPECT_EQ(m_texts.GetDisplayLine(0, 0), "AB\xF1"
                                          "C\xE5" +
                                              std::string(15, ' '));
  EXPECT_EQ(m_texts.GetEditLine(0, 0), "AB#1C^5");
  EXPECT_EQ(m_texts.Count(), 1);
}

// "#" takes 0-9 and capital A-F, "^" only 0-9, and each takes itself when doubled. Any other
// character after the marker is dropped along with it, so "x#Gy^Az" leaves "xyz". That holds for a
// line break too: in "AB#\rCD" it is lost and CD joins the first line. Trailing blanks go, leading
// ones stay, and a third line is ignored.
TEST_F(TdTextsTest, EscapesOfTheEditForm) {
  const struct {
    std::string edit;
    std::string line0;
    std::string kinds0;
    std::string line1;
  } cases[] = {
      {"##", "#", Kinds({V}), ""},
      {"^^", "^", Kinds({T}), ""},
      {"#A#F#0#9", "AF09", Kinds({V, V, V, V}), ""},
      {"x#Gy^Az", "xyz", Kinds({N, N, N}), ""},
      {"#a^:", "", "", ""},
      {"AB#\rCD", "ABCD", Kinds({N, N, N, N}), ""},
      {"AB\rCD#", "AB", Kinds({N, N}), ""}, // the escape swallows the final line break
      {"A\rB\rC", "A", Kinds({N}), "B"},
      {"A  \r  B  ", "A", Kinds({N}), "  B"},
  };
  for (const auto& c : cases) {
    m_texts.Clear();
    m_texts.AddText(c.edit);
    EXPECT_EQ(Message(0).Lines[0], c.line0) << c.edit;
    EXPECT_EQ(Message(0).Attributes[0], c.kinds0) << c.edit;
    EXPECT_EQ(Message(0).Lines[1], c.line1) << c.edit;
    EXPECT_EQ(Message(0).Attributes[1].size(), c.line1.size()) << c.edit;
  }
}

TEST_F(TdTextsTest, DisplayFormOfEscapedMarkers) {
  m_texts.AddText("##^^");
  // Time characters are moved up by 0xB0: "5", 0x35, becomes 0xE5. The same step takes "^", 0x5E,
  // to 0x10E, of which the byte 0x0E remains. A variable "#" goes out unchanged.
  EXPECT_EQ(m_texts.GetDisplayLine(0, 0).substr(0, 2), "#\x0E");
}

// What reaches the display must not change through the edit form: a normal "#" goes out
// as "##" and comes back as a variable "#", the same byte on the wire; a normal "^" has no
// edit form and is left out rather than taking the next character with it.
TEST_F(TdTextsTest, EditFormKeepsTheDisplayBytesOfNormalMarkers) {
  // In "#1" with a variable 1, the normal "#" is written "##" and the digit "#1", which gives
  // "###1".
  const struct {
    std::string line;
    std::string kinds;
    std::string edit;
    std::string displayBack; // the display form after the edit form is read back
    bool sameOnWire;
  } cases[] = {
      {"Pump #1", Kinds({N, N, N, N, N, N, N}), "Pump ##1", "Pump #1", true},
      {"#1", Kinds({N, V}), "###1", "#\xF1", true},
      {"#A#", Kinds({V, V, N}), "###A##", "#\xFA#", true},
      {"^1^", Kinds({T, N, T}), "^^1^^", "\x0E\x31\x0E", true},
      {"a^b", Kinds({N, N, N}), "ab", "ab", false},
  };
  for (const auto& c : cases) {
    m_texts.Clear();
    m_texts.SetText(0, {{c.line, ""}, {c.kinds, ""}});
    const std::string displayBefore = m_texts.GetDisplayLine(0, 0);
    EXPECT_EQ(m_texts.GetEditLine(0, 0), c.edit) << c.line;
    // SetText left Count at 0, so this overwrites text 0 with its own edit form.
    m_texts.AddText(m_texts.GetEditLine(0, 0));
    EXPECT_EQ(m_texts.GetDisplayLine(0, 0), FitToWidth(20, c.displayBack)) << c.line;
    EXPECT_EQ(m_texts.GetDisplayLine(0, 0) == displayBefore, c.sameOnWire) << c.line;
    // A second round changes nothing more.
    const std::string edit = m_texts.GetEditLine(0, 0);
    // Without Clear, Count would be 1 and the text would land in text 1, leaving the old text 0 to
    // be compared with itself.
    m_texts.Clear();
    m_texts.AddText(edit);
    EXPECT_EQ(m_texts.GetEditLine(0, 0), edit) << c.line;
  }
}

TEST_F(TdTextsTest, LinesAreCutToTheLineWidth) {
  const std::string longLine(25, 'x');
  m_texts.AddText(longLine + "\r" + longLine);
  EXPECT_EQ(Message(0).Lines[0], std::string(20, 'x'));
  EXPECT_EQ(Message(0).Attributes[1].size(), 20U);

  TMessageRecord record;
  record.Lines = {longLine, "ab   "};
  m_texts.SetText(1, record);
  EXPECT_EQ(Message(1).Lines[0], std::string(20, 'x'));
  EXPECT_EQ(Message(1).Lines[1], "ab");

  // With width 0 both lines end up empty. Count is still 1, since SetText did not raise it, so
  // this text replaces the one just set at index 1.
  m_texts.SetProduct(m_texts.ProductIndex, 0);
  m_texts.AddText("abc\rdef");
  EXPECT_EQ(Message(1).Lines, (std::array<std::string, 2>{"", ""}));
}

TEST_F(TdTextsTest, TheTwoHundredAndFirstTextIsRefused) {
  for (int i = 0; i < kMaxTexts; ++i) {
    m_texts.AddText("text");
  }
  try {
    m_texts.AddText("one too many");
    FAIL() << "no range error";
  } catch (const TextRangeError& error) {
    EXPECT_STREQ(error.what(), "Too many texts");
  }
  // The refused text changes nothing: Count stays at its limit and the last text keeps its
  // content.
  EXPECT_EQ(m_texts.Count(), kMaxTexts);
  EXPECT_EQ(Message(199).Lines[0], "text");
}

TEST_F(TdTextsTest, AnAppendedTextReplacesWhatWasThere) {
  TMessageRecord record;
  record.Lines = {"old", "old"};
  m_texts.SetText(0, record);
  m_texts.AddText("new");
  EXPECT_EQ(Message(0).Lines[0], "new");
  EXPECT_EQ(Message(0).Lines[1], "");
}

TEST_F(TdTextsTest, SetTextFitsTheAttributesToTheLines) {
  TMessageRecord record;
  record.Lines = {"abcd", "xy"};
  // The first list is too short for its line and is filled up with normal; the second is too long
  // and is cut to two.
  record.Attributes = {std::string{V, ' '}, std::string{T, T, T, T}};
  m_texts.SetText(3, record);
  EXPECT_EQ(Message(3).Attributes[0], Kinds({V, N, N, N}));
  EXPECT_EQ(Message(3).Attributes[1], Kinds({T, T}));
  EXPECT_EQ(m_texts.Count(), 0);
}

// An unknown attribute is accepted when it is stored and raises the error only when the display
// form is built.
TEST_F(TdTextsTest, DamagedAttributeStopsTheDisplayForm) {
  TMessageRecord record;
  record.Lines = {"ab", ""};
  record.Attributes = {std::string{N, '\x99'}, ""};
  m_texts.SetText(0, record);
  try {
    static_cast<void>(m_texts.GetDisplayLine(0, 0));
    FAIL() << "no range error";
  } catch (const TextRangeError& error) {
    EXPECT_STREQ(error.what(), "Damaged character kind");
  }
}

TEST_F(TdTextsTest, DisplayBytesBecomeDigitsOfTheirKind) {
  m_texts.SetDisplayLine(0, 0, "\xF0\xFA\xE9  ");
  EXPECT_EQ(Message(0).Lines[0], "0A9");
  EXPECT_EQ(Message(0).Attributes[0], Kinds({V, V, T}));
  // The explicit length keeps the bytes behind the NUL in the argument, which shows that the line
  // ends at the NUL and "cd" is ignored.
  m_texts.SetDisplayLine(0, 1, std::string{"ab\0cd", 5});
  EXPECT_EQ(Message(0).Lines[1], "ab");
  EXPECT_EQ(Message(0).Attributes[1], Kinds({N, N}));
}

// Fonts 1, 3 and 4 put national letters in the places of brackets, braces, bar and backslash, so
// one display byte has several meanings: "}" comes back as å under fonts 1 and 3, as ü under 4 and
// as itself under 2. The font must therefore be set before either conversion.
TEST_F(TdTextsTest, NationalLettersFollowTheFont) {
  const struct {
    char font;
    std::string stored;  // code page 1252
    std::string display; // what the display receives
  } cases[] = {
      {'1', "\xE5\xC5\xC6\xE6\xF8\xD8", "}][{|\\"}, // Danish å Å Æ æ ø Ø
      {'3', "\xE5\xC5\xC4\xE4\xF6\xD6", "}][{|\\"}, // Swedish å Å Ä ä ö Ö
      {'4', "\xFC\xDC\xC4\xE4\xF6\xD6", "}][{|\\"}, // German ü Ü Ä ä ö Ö
      {'2', "}][{|\\", "}][{|\\"},
      {'5', "\xE5", "\x86"}, // code page 850 fonts take the letter itself
      {':', "\xFC}", "\x81}"},
  };
  for (const auto& c : cases) {
    m_texts.SetSetupValue(kSetupFont, c.font);
    m_texts.SetLine(0, 0, c.stored);
    EXPECT_EQ(m_texts.GetDisplayLine(0, 0).substr(0, c.display.size()), c.display) << c.font;
    m_texts.SetDisplayLine(0, 1, c.display);
    EXPECT_EQ(m_texts.GetLine(0, 1), c.stored) << c.font;
  }
}

TEST_F(TdTextsTest, NationalSetIndexReadsTheFontCharacter) {
  // The index is the distance from the character "0", so ":" gives 10. "0" itself would give 0 and
  // a blank a negative number; both become 1, as does an empty setup.
  const std::pair<char, int> cases[] = {{'1', 1}, {'5', 5}, {':', 10}, {'0', 1}, {' ', 1}};
  for (const auto& [font, expected] : cases) {
    m_texts.SetSetupValue(kSetupFont, font);
    EXPECT_EQ(m_texts.NationalSetIndex(), expected) << font;
  }
  m_texts.Setup.clear();
  EXPECT_EQ(m_texts.NationalSetIndex(), 1);
}

TEST_F(TdTextsTest, FlagBitsAreSetAndClearedAlone) {
  m_texts.SetPrint(7, true);
  m_texts.SetPrint(7, true);
  // A text starts with flags of 128. Print adds 1 and alarm 2, so both together give 131, and
  // clearing print leaves 130. Setting print twice must not add twice.
  EXPECT_EQ(m_texts.TextFlags[7], 129);
  m_texts.SetAlarm(7, true);
  EXPECT_EQ(m_texts.TextFlags[7], 131);
  m_texts.SetPrint(7, false);
  EXPECT_EQ(m_texts.TextFlags[7], 130);
  EXPECT_TRUE(m_texts.GetAlarm(7));
  EXPECT_FALSE(m_texts.GetPrint(7));
  m_texts.SetAlarm(200, true);
  EXPECT_TRUE(m_texts.GetAlarm(200));
}

TEST_F(TdTextsTest, FlagMarksDependOnTheProductAndCaptionsDoNot) {
  m_texts.SetPrint(1, true);
  m_texts.SetPrint(2, true);
  m_texts.SetAlarm(2, true);
  // Product 13 has both switches, 9 only alarm, 7 only print and 5 neither. Changing the product
  // hides a mark but leaves the flag set, so the captions stay the same. An unset alarm still
  // leaves its empty line in the caption, hence the leading line break.
  const struct {
    int product;
    std::string marks1;
    std::string marks2;
  } cases[] = {{13, "P", "PA"}, {9, "", "A"}, {7, "P", "P"}, {5, "", ""}};
  for (const auto& c : cases) {
    m_texts.SetProduct(static_cast<std::uint8_t>(c.product), m_texts.LineWidth);
    EXPECT_EQ(m_texts.GetFlagMarks(1), c.marks1) << c.product;
    EXPECT_EQ(m_texts.GetFlagMarks(2), c.marks2) << c.product;
    EXPECT_EQ(m_texts.GetFlagCaption(1), "\rPrint");
    EXPECT_EQ(m_texts.GetFlagCaption(2), "Alarm\rPrint");
  }
  EXPECT_EQ(m_texts.GetFlagCaption(0), "");
}

TEST_F(TdTextsTest, MarksAreFileBytesAndCaptionsAreUtf8) {
  UseLanguage("Umlaut");
  m_texts.SetProduct(13, m_texts.LineWidth);
  m_texts.SetAlarm(0, true);
  m_texts.SetPrint(0, true);
  // The same letter Ä is the single byte 0xC4 in a mark and the two bytes 0xC3 0x84 in a caption.
  EXPECT_EQ(m_texts.GetFlagMarks(0), "\xC4\xD6");
  EXPECT_EQ(m_texts.GetFlagCaption(0), "\xC3\x84larm\rPrint");
}

// Positions count from 1, and 0 is treated as 1. A run goes from the given position to the last
// character of the same kind, so starting at 2 gives only "b". NextPosition is where the next run
// starts; behind the seven characters it stays at 8 with an empty run, which is how a walk knows
// it has ended.
TEST_F(TdTextsTest, RunsWalkALineKindByKind) {
  m_texts.AddText("ab#1#2^3cd");
  const struct {
    int position;
    TCharKind kind;
    std::string run;
    int next;
  } cases[] = {{0, ckNormal, "ab", 3},   {1, ckNormal, "ab", 3},  {2, ckNormal, "b", 3},
               {3, ckVariable, "12", 5}, {5, ckTimeDate, "3", 6}, {6, ckNormal, "cd", 8},
               {8, ckNormal, "", 8}};
  for (const auto& c : cases) {
    const TextRun run = m_texts.Items(0).GetRun(0, c.position);
    EXPECT_EQ(run.Kind, c.kind) << c.position;
    EXPECT_EQ(run.Run, c.run) << c.position;
    EXPECT_EQ(run.NextPosition, c.next) << c.position;
  }
}

TEST_F(TdTextsTest, ClearRestoresTheDefaultsButKeepsTheLineWidth) {
  // Every value set here differs from its default, so the checks after Clear show what was reset
  // and that the width of 24 was not.
  m_texts.SetProduct(13, 24);
  m_texts.SetSetupValue(3, 'x');
  m_texts.SetAlarm(4, true);
  m_texts.AddText("a\rb");
  m_texts.Clear();
  EXPECT_EQ(m_texts.Setup, "54    11" + std::string(24, ' '));
  EXPECT_EQ(m_texts.TextFlags[4], 128);
  EXPECT_EQ(m_texts.ProductIndex, 5);
  EXPECT_EQ(m_texts.LineWidth, 24);
  EXPECT_EQ(m_texts.Count(), 0);
  EXPECT_EQ(Message(0).Lines[0], "");
}

TEST_F(TdTextsTest, EveryStoredCharacterSurvivesTheEditForm) {
  // Every 1252 character with a code page 850 twin comes back from its edit form; the
  // escape characters and the line break are the only ones the edit form cannot carry.
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (c != '\r' && c != '#' && c != '^') {
      all += c;
    }
  }
  // The 252 characters left would be cut at the usual width of 20.
  m_texts.SetProduct(m_texts.ProductIndex, 255);
  m_texts.SetLine(0, 0, all);
  m_texts.AddText(m_texts.GetEditLine(0, 0));
  const std::string& back = Message(0).Lines[0];
  ASSERT_EQ(back.size(), all.size());
  int replaced = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (back[i] != all[i]) {
      EXPECT_EQ(back[i], '?') << "byte " << static_cast<int>(static_cast<unsigned char>(all[i]));
      ++replaced;
    }
  }
  // Characters without a twin come back as "?". The limit keeps the test from passing when a
  // broken conversion turns everything into "?".
  EXPECT_LT(replaced, 40);
}

} // namespace
} // namespace dz
