/*
 * Checks finding and replacing words in display texts whose characters each carry a kind, where
 * characters of the normal kind can match and digits of the variable kind stay as they are. The
 * table test hands one line and its kinds straight to TextSearch, while the fixture tests run
 * FindMatch, ReplaceAll and ReplacedMatch over a few stored texts. A place is a text, a line and a
 * column, and each place found is the start of the next search.
 */
#include "texts/text_search.h"

#include "catalog_fixture.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dz {
namespace {

constexpr char N = AttributeOf(ckNormal);
constexpr char V = AttributeOf(ckVariable);
constexpr char T = AttributeOf(ckTimeDate);

struct LineCase {
  const char* name;
  std::string line;
  std::string kinds; // one per character
  std::string needle;
  bool matchCase;
  std::vector<int> columns;
};

// One character of another kind spoils a match: in "a1a1" with kinds N V N N the pair at column 0
// is passed over and the one at 2 is found. After a match the search goes on behind its end, so
// "aa" in "aaaa" gives 0 and 2, not 1.
TEST(TextSearch, MatchesNormalCharactersOnly) {
  const std::vector<LineCase> cases = {
      {"plain", "Pump 12", std::string(7, N), "pump", false, {0}},
      {"case asked for", "Pump 12", std::string(7, N), "pump", true, {}},
      {"normal digits", "Pump 12", std::string(7, N), "12", false, {5}},
      {"variable digits", "Pump 12", std::string(5, N) + V + V, "12", false, {}},
      {"time/date digit inside", "12:34", std::string{T, T, N, T, T}, "2:3", false, {}},
      {"normal part beside a digit", "a1a1", std::string{N, V, N, N}, "a1", false, {2}},
      {"variable hex letter", "ABC", std::string{N, V, N}, "b", false, {}},
      {"letters of code page 1252",
       "\xC4rger \xFC",
       std::string(7, N),
       "\xE4RGER \xDC",
       false,
       {0}},
      {"no overlap", "aaaa", std::string(4, N), "aa", false, {0, 2}},
      {"empty needle", "abc", std::string(3, N), "", false, {}},
      {"needle longer than line", "ab", std::string(2, N), "abc", false, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextSearch(c.needle, c.matchCase).MatchesInLine(c.line, c.kinds), c.columns);
  }
}

class TextSearchInTexts : public test::CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    m_texts.SetProduct(m_texts.ProductIndex, 12);
    m_texts.AddText("Tank 1 low\rTank #1"); // 0
    m_texts.AddText("Pump\rtank full");     // 1
    // Each ^ pair takes one column, so "tank" begins at column 6.
    m_texts.AddText("^1^2:^3^4 tank");      // 2
  }
  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(TextSearchInTexts, FindGoesOnWrapsAndGoesBack) {
  const TextSearch search("tank", false);
  std::vector<TextPlace> forward;
  // Column -1 lies before the first character, so a match at column 0 still counts as coming after
  // the start.
  TextPlace from{0, 0, -1};
  bool wrapped = false;
  for (int i = 0; i < 5; ++i) {
    const auto found = FindMatch(m_texts, search, 99, from, false);
    ASSERT_TRUE(found);
    forward.push_back(found->match.place);
    wrapped = found->wrapped;
    from = found->match.place;
  }
  EXPECT_EQ(forward,
            (std::vector<TextPlace>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 6}, {0, 0, 0}}));
  EXPECT_TRUE(wrapped);

  // Going back from the first match wraps round to the last one.
  const auto back = FindMatch(m_texts, search, 99, {0, 0, 0}, true);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->match.place, (TextPlace{2, 0, 6}));
  EXPECT_TRUE(back->wrapped);
  EXPECT_FALSE(FindMatch(m_texts, search, 1, {0, 0, -1}, false)->wrapped);
  EXPECT_FALSE(FindMatch(m_texts, TextSearch("nothing", false), 99, {0, 0, -1}, false));
}

TEST_F(TextSearchInTexts, ReplaceAllKeepsDigitsAndTheLineWidth) {
  // The 13 characters are cut to the line width of 12. With both remaining 1s replaced the line
  // would need at least 15, so it is skipped whole, not changed in part.
  m_texts.AddText("1 and 1 and 1"); // 3: a replacement that would not fit
  const ReplaceAllResult result = ReplaceAll(m_texts, TextSearch("1", false), "one", 99);
  EXPECT_EQ(result.changedTexts, std::vector<int>{0});
  EXPECT_EQ(result.skippedLines, 1);
  // Grown from 10 to exactly 12 characters, the line just fits.
  EXPECT_EQ(m_texts.GetEditLine(0, 0), "Tank one low");
  EXPECT_EQ(m_texts.GetEditLine(0, 1), "Tank #1"); // the variable digit stays
  EXPECT_EQ(m_texts.GetEditLine(2, 0), "^1^2:^3^4 tank");
  EXPECT_EQ(m_texts.GetEditLine(3, 0), "1 and 1 and");

  const ReplaceAllResult digits = ReplaceAll(m_texts, TextSearch("TANK", false), "Silo", 99);
  // Text 0 is listed once although both its lines change.
  EXPECT_EQ(digits.changedTexts, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(m_texts.GetEditLine(2, 0), "^1^2:^3^4 Silo");
  EXPECT_EQ(m_texts.Items(2).Message.Attributes[0].substr(6), std::string(4, N));
}

TEST_F(TextSearchInTexts, ReplacingOneMatchLeavesTheOthers) {
  const TextSearch search("tank", false);
  const auto replaced = ReplacedMatch(m_texts.Items(0).Message, {0, 1, 0}, search, "Silo", 12);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->Lines[0], "Tank 1 low");
  EXPECT_EQ(replaced->Lines[1], "Silo 1");
  // No match begins at column 2, so there is nothing to replace.
  EXPECT_FALSE(ReplacedMatch(m_texts.Items(0).Message, {0, 1, 2}, search, "Silo", 12));
  // The new line would be 19 characters long, over the limit of 12.
  EXPECT_FALSE(ReplacedMatch(m_texts.Items(0).Message, {0, 0, 0}, search, "A longer word", 12));
}

} // namespace
} // namespace dz
