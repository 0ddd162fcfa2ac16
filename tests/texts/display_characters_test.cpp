// The rule for characters the display cannot show as text, and how it names them.

#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/display_characters.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dz {
namespace {

// A character and the reason it is refused; an empty reason means that the display shows it as it
// is. The character is a string because in UTF-8 it can take several bytes.
struct CharacterCase {
  const char* character;
  std::optional<Undisplayable> why;
};

// Written out rather than derived from the code page table, so a wrong table shows here.
const std::vector<CharacterCase> kCases = {
    // Code page 850 on the time/date digit bytes 0xE0-0xE9.
    {"Ó", Undisplayable::DigitByte},
    {"ß", Undisplayable::DigitByte},
    {"Ô", Undisplayable::DigitByte},
    {"Ò", Undisplayable::DigitByte},
    {"õ", Undisplayable::DigitByte},
    {"Õ", Undisplayable::DigitByte},
    {"µ", Undisplayable::DigitByte},
    {"þ", Undisplayable::DigitByte},
    {"Þ", Undisplayable::DigitByte},
    {"Ú", Undisplayable::DigitByte},
    // On the variable digit bytes 0xF0-0xFF.
    {"\u00AD", Undisplayable::DigitByte}, // soft hyphen
    {"±", Undisplayable::DigitByte},
    {"‗", Undisplayable::DigitByte},
    {"¾", Undisplayable::DigitByte},
    {"¶", Undisplayable::DigitByte},
    {"§", Undisplayable::DigitByte},
    {"÷", Undisplayable::DigitByte},
    {"¸", Undisplayable::DigitByte},
    {"°", Undisplayable::DigitByte},
    {"¨", Undisplayable::DigitByte},
    {"·", Undisplayable::DigitByte},
    {"¹", Undisplayable::DigitByte},
    {"³", Undisplayable::DigitByte},
    {"²", Undisplayable::DigitByte},
    {"■", Undisplayable::DigitByte},
    {"\u00A0", Undisplayable::DigitByte}, // no-break space
    // Outside the code pages: 1252 alone, 850 alone, neither.
    {"€", Undisplayable::NotInCodePage},
    {"█", Undisplayable::NotInCodePage},
    {"ł", Undisplayable::NotInCodePage},
    {"\xFF", Undisplayable::NotInCodePage}, // malformed UTF-8
    {"^", Undisplayable::NormalCaret},
    // Shown as they are: their neighbours on the code page, the digit marks' "#", "?".
    {"Ù", std::nullopt}, // 0xEB
    {"ÿ", std::nullopt},
    {"ü", std::nullopt},
    {"Ä", std::nullopt},
    {"#", std::nullopt},
    {"?", std::nullopt},
    {"}", std::nullopt},
    {" ", std::nullopt},
};

// The table covers all ten time/date digit bytes and all sixteen variable digit bytes, and also
// neighbours that must pass, so a range that is one byte too wide fails as well as one that is too
// narrow.
TEST(DisplayCharactersTest, EveryCharacterOnTheDigitBytesTheEuroAndTheCaretAreRefused) {
  for (const CharacterCase& entry : kCases) {
    EXPECT_EQ(WhyUndisplayable(entry.character), entry.why) << entry.character;
  }
}

TEST(DisplayCharactersTest, LinesNameLineColumnAndCharacterOfEachFault) {
  const std::vector<std::string> lines{"Straße 20°C", "Größe µm ^ ok"};
  // Lines count from 0 and columns from 1, in characters rather than bytes. In "Straße 20°C" the ß
  // is the fifth character and the ° the tenth, although the two bytes of ß put ° at the eleventh
  // byte. The ö of the second line is displayable and does not appear.
  const std::vector<UndisplayableCharacter> expected{
      {0, 5, "ß", Undisplayable::DigitByte},    {0, 10, "°", Undisplayable::DigitByte},
      {1, 4, "ß", Undisplayable::DigitByte},    {1, 7, "µ", Undisplayable::DigitByte},
      {1, 10, "^", Undisplayable::NormalCaret},
  };
  EXPECT_EQ(UndisplayableCharacters(lines), expected);
  EXPECT_TRUE(UndisplayableCharacters(std::vector<std::string>{"Grösse 20 C", ""}).empty());
}

// Opens the message file beside the executables, as the place and reason texts are looked up in
// it.
class StoredTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(m_catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  NationalStringList m_catalog;
  test::ScriptedUi m_ui;
};

TEST_F(StoredTextsTest, StoredTextsAreCheckedOnTheirNormalCharactersOnly) {
  TTdTexts texts{m_ui, m_catalog};
  texts.SetProduct(kDefaultProductIndex);
  // Time/date and variable digits are the display's own; a normal "^" stored by a read is not.
  texts.SetText(3, TMessageRecord{{"Ma\xDF ^", "x"},
                                  {std::string(4, AttributeOf(ckNormal)) + AttributeOf(ckTimeDate),
                                   std::string(1, AttributeOf(ckNormal))}});
  texts.SetText(7, TMessageRecord{{"", "\x80"}, {"", std::string(1, AttributeOf(ckNormal))}});
  // Set as a plain line, the "^" is stored as a normal character and is therefore reported, unlike
  // the one in text 3.
  texts.SetLine(9, 0, "^");
  const std::vector<UndisplayableInText> found = UndisplayableTexts(texts);
  // Asserted because the checks below index three entries. They come in the order of the text
  // numbers, with the characters turned into UTF-8.
  ASSERT_EQ(found.size(), 3U);
  EXPECT_EQ(found[0].text, 3);
  EXPECT_EQ(found[0].at, (UndisplayableCharacter{0, 3, "ß", Undisplayable::DigitByte}));
  EXPECT_EQ(found[1].at, (UndisplayableCharacter{1, 1, "€", Undisplayable::NotInCodePage}));
  EXPECT_EQ(found[2].at, (UndisplayableCharacter{0, 1, "^", Undisplayable::NormalCaret}));
  EXPECT_EQ(TextNumbersOf(found), (std::vector<int>{3, 7, 9}));
}

TEST_F(StoredTextsTest, ThePlaceNamesTextLineColumnCharacterAndWhy) {
  const std::string place = UndisplayablePlace(3, {1, 5, "ß", Undisplayable::DigitByte}, m_catalog);
  EXPECT_EQ(place.substr(0, place.find(':')), "Text 003, line 2, column 5, \"ß\"");
  // After the colon comes the reason, which for ß has to mention "ss" in quotes.
  EXPECT_NE(place.find("\"ss\""), std::string::npos) << place;
  const std::string euro =
      UndisplayableReason({0, 1, "€", Undisplayable::NotInCodePage}, m_catalog);
  EXPECT_NE(euro.find("€"), std::string::npos) << euro;
  const std::string degree = UndisplayableReason({0, 1, "°", Undisplayable::DigitByte}, m_catalog);
  EXPECT_NE(degree.find("°"), std::string::npos) << degree;
}

// A character that shows as nothing is named, never put between quotes where the user
// would see an empty pair; in every language, with its code point.
TEST(DisplayCharactersTest, InvisibleCharactersAreNamedInEveryLanguage) {
  struct Named {
    const char* character;
    const char* codePoint;
  };
  for (const char* language : {"English", "German", "French", "Spanish"}) {
    NationalStringList catalog;
    ASSERT_EQ(catalog.Open(language, test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
    for (const Named named : {Named{"\u00A0", "U+00A0"}, Named{"\u00AD", "U+00AD"},
                              Named{"\u2007", "U+2007"}, Named{"\t", "U+0009"}}) {
      // All four get the same reason, so only the character itself can decide that it is named by
      // its code point.
      const UndisplayableCharacter found{0, 4, named.character, Undisplayable::DigitByte};
      for (const std::string& message :
           {UndisplayablePlace(1, found, catalog), UndisplayableReason(found, catalog)}) {
        // The raw character must be missing from both messages, not merely be accompanied by its
        // code point.
        EXPECT_EQ(message.find(named.character), std::string::npos) << language << ": " << message;
        EXPECT_NE(message.find(named.codePoint), std::string::npos) << language << ": " << message;
      }
    }
    const std::string visible =
        UndisplayablePlace(1, {0, 4, "°", Undisplayable::DigitByte}, catalog);
    // The reverse case: a visible character is shown itself, without a code point.
    EXPECT_EQ(visible.find("U+"), std::string::npos) << language << ": " << visible;
    EXPECT_NE(visible.find("°"), std::string::npos) << language << ": " << visible;
  }
  NationalStringList english;
  ASSERT_EQ(english.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  const std::string place =
      UndisplayablePlace(0, {0, 2, "\u00A0", Undisplayable::DigitByte}, english);
  // In the English text the name and code point take the place of the quoted character, without
  // quotes around them.
  EXPECT_EQ(place.substr(0, place.find(':')),
            "Text 000, line 1, column 2, no-break space (U+00A0)");
}

} // namespace
} // namespace dz
