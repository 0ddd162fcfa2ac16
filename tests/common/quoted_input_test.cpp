/*
 * Checks QuotedInput against exact strings: short input comes back whole with its control and
 * stray bytes escaped, and long input is cut after a number of characters and followed by an
 * ellipsis and its full length in bytes.
 */
#include "common/quoted_input.h"

#include <gtest/gtest.h>

#include <string>

namespace dz {
namespace {

TEST(QuotedInput, ShortInputStaysWithControlCharactersEscaped) {
  struct Case {
    std::string input;
    std::string shown;
  };
  const Case cases[] = {
      {"COM1", "COM1"},
      {"", ""},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\there\\r\\n"},
      {"esc\x1B[2J\x7F", "esc\\x1B[2J\\x7F"},
      {"Größe", "Größe"},
      {"\xBB\xBB\xC3", "\\xBB\\xBB\\xC3"}, // no whole character: shown byte by byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuotedInput(c.input), c.shown) << c.input;
  }
}

TEST(QuotedInput, LongInputIsCutWithAnEllipsisAndItsLength) {
  // 4u << 20 is 4194304 zero bytes; each one shown takes four characters, which gives the factor 4
  // in the bound below, with 40 left over for the suffix.
  const std::string cell(4u << 20, '\0');
  const std::string shown = QuotedInput(cell);
  EXPECT_LT(shown.size(), 4 * kQuotedInputLimit + 40);
  EXPECT_NE(shown.find("\xE2\x80\xA6 (4194304 bytes)"), std::string::npos) << shown;

  // Never inside a character: the cut comes after whole ones.
  std::string umlauts;
  for (int i = 0; i < 10; ++i) {
    umlauts += "ü";
  }
  // The limit counts characters, the suffix bytes: ten two-byte letters make 20.
  EXPECT_EQ(QuotedInput(umlauts, 3), "üüü\xE2\x80\xA6 (20 bytes)");
  EXPECT_EQ(QuotedInput("abcd", 4), "abcd") << "exactly the limit is not cut";
  const std::string stray = "@" + std::string(400, '\xBB');
  EXPECT_EQ(QuotedInput(stray, 2), "@\\xBB\xE2\x80\xA6 (401 bytes)")
      << "stray bytes count one character each";
}

} // namespace
} // namespace dz
