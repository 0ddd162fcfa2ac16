/*
 * Checks that FormatText fills printf-style placeholders from a list of typed arguments, and that
 * it raises FormatError, carrying the format text, when the two do not fit. Two tables drive most
 * of it: rows of the first compare the result, rows of the second must raise. The single tests at
 * the end cover FormatOrRaw, which returns the format text instead of raising, the error's message
 * and the largest field size.
 */
#include "common/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace dz {
namespace {

struct Good {
  std::string format;
  std::vector<FormatArg> args;
  std::string expected;
};

class FormatGood : public testing::TestWithParam<Good> {};

TEST_P(FormatGood, MatchesPrintf) {
  const Good& c = GetParam();
  EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}

// Some rows rest on finer printf rules. A precision switches off zero padding, so %05.2d gives 03
// behind three blanks; %.0d prints nothing for zero; %#X puts no prefix before zero; and %u reads
// -1 as the largest 64-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGood,
    testing::Values(
        Good{"plain text", {}, "plain text"}, Good{"100%%", {}, "100%"},
        Good{"Opening COM%d ...", {1LL}, "Opening COM1 ..."},
        Good{"Text %d of %d", {3LL, 200LL}, "Text 3 of 200"},
        Good{"File %s not found", {std::string("a b.txt")}, "File a b.txt not found"},
        Good{"%.3d|%5d|%-5d|%05d|%+d|% d",
             {7LL, 42LL, 42LL, -42LL, 5LL, 5LL},
             "007|   42|42   |-0042|+5| 5"},
        Good{"%i %u %x %X %#x %#X", {-3LL, 3LL, 255LL, 255LL, 255LL, 0LL}, "-3 3 ff FF 0xff 0"},
        Good{"%d", {LLONG_MIN}, "-9223372036854775808"}, Good{"%u", {-1LL}, "18446744073709551615"},
        Good{"[%.0d]", {0LL}, "[]"}, Good{"%05.2d", {3LL}, "   03"},
        Good{"%c%c", {72LL, 105LL}, "Hi"},
        // String sizes count UTF-8 characters; a precision never splits one.
        Good{"[%-4s][%.2s][%4s]",
             {std::string("\xC3\xA4"), std::string("\xC3\xA4\xC3\xB6\xC3\xBC"), std::string("ab")},
             "[\xC3\xA4   ][\xC3\xA4\xC3\xB6][  ab]"},
        // No placeholder is ever taken from an argument's own text.
        Good{"%s", {std::string("%s%n%d")}, "%s%n%d"}));

struct Bad {
  std::string format;
  std::vector<FormatArg> args;
};

class FormatBad : public testing::TestWithParam<Bad> {};

// Caught by hand because the exception's own Format() is compared as well.
TEST_P(FormatBad, RaisesWithTheFormatText) {
  const Bad& c = GetParam();
  try {
    FormatText(c.format, c.args);
    FAIL() << "no error for " << c.format;
  } catch (const FormatError& error) {
    EXPECT_EQ(error.Format(), c.format);
  }
}

// The rows cover arguments of the wrong kind or number, conversions and modifiers that are not
// supported, placeholders cut short, sizes out of bounds and character codes outside a byte. The
// last row gives its length of 3, since the NUL would otherwise end the string after the percent
// sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatBad,
    testing::Values(Bad{"%s", {1LL}}, Bad{"%d", {std::string("x")}}, Bad{"%c", {std::string("x")}},
                    Bad{"%d %d", {1LL}}, Bad{"%s", {}}, Bad{"no placeholder", {1LL}},
                    Bad{"%d", {1LL, 2LL}}, Bad{"%n", {1LL}}, Bad{"%*d", {5LL, 1LL}},
                    Bad{"%.*d", {5LL, 1LL}}, Bad{"%p", {1LL}}, Bad{"%f", {1LL}}, Bad{"%ld", {1LL}},
                    Bad{"%lld", {1LL}}, Bad{"%1$d", {1LL}}, Bad{"50%", {}}, Bad{"%-", {}},
                    Bad{"%5", {1LL}}, Bad{"%5%", {}}, Bad{"%999999999d", {1LL}},
                    Bad{"%99999999999999999999999d", {1LL}},
                    Bad{"%.999999999s", {std::string("x")}}, Bad{"%c", {256LL}}, Bad{"%c", {-1LL}},
                    Bad{std::string("%\0d", 3), {1LL}}));

TEST(FormatOrRaw, GivesTheFormatTextWhenItDoesNotFit) {
  EXPECT_EQ(FormatOrRaw("COM%d", {2LL}), "COM2");
  EXPECT_EQ(FormatOrRaw("COM%s", {2LL}), "COM%s");
  EXPECT_EQ(FormatOrRaw("%n%n%n%n", {}), "%n%n%n%n");
}

TEST(FormatError, MessageShowsTheFormatText) {
  const FormatError error("Port %q");
  EXPECT_NE(std::string(error.what()).find("Port %q"), std::string::npos);
}

TEST(FormatText, FieldSizesUpToTheBoundWork) {
  // The bound is inclusive: 1024 still works and 1025 raises.
  EXPECT_EQ(FormatText("%1024d", {1LL}).size(), 1024u);
  EXPECT_THROW(FormatText("%1025d", {1LL}), FormatError);
}

} // namespace
} // namespace dz
