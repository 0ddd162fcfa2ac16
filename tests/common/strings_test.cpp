/*
 * Checks the small text helpers for trimming, padding, number fields and line breaks at their
 * edges: empty strings, zero or negative widths, and numbers that do not fit.
 */
#include "common/strings.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(Strings, RemoveAndTrimSpacesTouchOnlyTheSpaceCharacter) {
  EXPECT_EQ(RemoveSpaces(" VEK-72 /N "), "VEK-72/N");
  EXPECT_EQ(TrimTrailingSpaces("ab \t  "), "ab \t");
  EXPECT_EQ(TrimTrailingSpaces("   "), "");
  EXPECT_EQ(TrimTrailingSpaces(""), "");
}

TEST(Strings, FitToWidthCutsOrPads) {
  EXPECT_EQ(FitToWidth(3, "abcdef"), "abc");
  EXPECT_EQ(FitToWidth(5, "ab"), "ab   ");
  EXPECT_EQ(FitToWidth(0, "ab"), "");
  EXPECT_EQ(FitToWidth(-1, "ab"), "");
}

TEST(Strings, ZeroPaddedNumberFillsTheFieldWithZeros) {
  struct Case {
    long long value;
    int width;
    const char* expected;
  };
  // The zeros go in front of the whole number, sign included, so -5 gives 0-5 where printf would
  // give -05. A number wider than its field is not cut.
  for (const Case& c : {Case{7, 3, "007"}, Case{-5, 3, "0-5"}, Case{1234, 3, "1234"},
                        Case{0, 0, "0"}, Case{199, 3, "199"}}) {
    EXPECT_EQ(ZeroPaddedNumber(c.value, c.width), c.expected) << c.value << " width " << c.width;
  }
}

TEST(Strings, ExpandLineBreaksTurnsBackslashNIntoCrLf) {
  EXPECT_EQ(ExpandLineBreaks(R"(one\ntwo)"), "one\r\ntwo");
  EXPECT_EQ(ExpandLineBreaks(R"(end\)"), R"(end\)");
  // A doubled backslash is no escape: the first stays and the second forms the line break with the
  // n.
  EXPECT_EQ(ExpandLineBreaks(R"(\\n)"), "\\\r\n");
}

TEST(Strings, ParseDecimalTakesOnlyAWholeNumberThatFits) {
  EXPECT_EQ(ParseDecimal("0"), 0U);
  EXPECT_EQ(ParseDecimal("4294967295"), 4294967295U);
  for (const char* bad : {"", "-1", "+1", " 1", "1 ", "12a", "4294967296", "0x10"}) {
    EXPECT_EQ(ParseDecimal(bad), std::nullopt) << bad;
  }
}

} // namespace
} // namespace dz
