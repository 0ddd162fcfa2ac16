/*
 * Feeds bytes to the conversions between UTF-8, code page 1252 and code page 850 and compares what
 * comes out byte for byte. A small table of characters drives each direction between the three
 * encodings, and further tests sweep whole byte ranges, list malformed UTF-8 and try random bytes.
 * The rule behind the failure cases is that a character or sequence without a counterpart turns
 * into one question mark, so a conversion gives a result instead of an error.
 */
#include "platform/code_pages.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace dz {
namespace {

std::string AllBytes() {
  std::string bytes;
  // The counter is an int because an unsigned char wraps from 255 to 0 and would never end the
  // loop.
  for (int b = 0; b < 256; ++b) {
    bytes += static_cast<char>(b);
  }
  return bytes;
}

// The code page bytes are unsigned so that values such as 0xE5 can stand in the table without
// narrowing; the tests cast them to char where they build the input.
struct Sample {
  const char* utf8;
  unsigned char cp1252;
  unsigned char cp850;
};

// Characters that both code pages hold, at different places.
constexpr Sample kShared[] = {
    {"\xC3\xA5", 0xE5, 0x86}, // å
    {"\xC3\xA4", 0xE4, 0x84}, // ä
    {"\xC3\x96", 0xD6, 0x99}, // Ö
    {"\xC3\x9C", 0xDC, 0x9A}, // Ü
    {"\xC3\x9F", 0xDF, 0xE1}, // ß
    {"\xC2\xA0", 0xA0, 0xFF}, // no-break space
    {"\xC6\x92", 0x83, 0x9F}, // ƒ
};

TEST(CodePages, SharedCharactersMapBetweenAllThree) {
  for (const Sample& s : kShared) {
    const std::string in1252(1, static_cast<char>(s.cp1252));
    const std::string in850(1, static_cast<char>(s.cp850));
    EXPECT_EQ(Cp1252ToUtf8(in1252), s.utf8);
    EXPECT_EQ(Cp850ToUtf8(in850), s.utf8);
    EXPECT_EQ(Utf8ToCp1252(s.utf8), in1252);
    EXPECT_EQ(Utf8ToCp850(s.utf8), in850);
    EXPECT_EQ(Cp1252ToCp850(in1252), in850);
    EXPECT_EQ(Cp850ToCp1252(in850), in1252);
    // A plain char argument picks the single-byte form, which has to agree with the string form
    // checked just above.
    EXPECT_EQ(Cp1252ToCp850(static_cast<char>(s.cp1252)), static_cast<char>(s.cp850));
    EXPECT_EQ(Cp850ToCp1252(static_cast<char>(s.cp850)), static_cast<char>(s.cp1252));
  }
}

TEST(CodePages, AsciiAndControlsPassUnchanged) {
  // Bytes 0x00 to 0x7F, the NUL included: std::string carries its length, so the comparison does
  // not stop at the first byte.
  const std::string low = AllBytes().substr(0, 128);
  EXPECT_EQ(Cp1252ToUtf8(low), low);
  EXPECT_EQ(Cp850ToUtf8(low), low);
  EXPECT_EQ(Utf8ToCp1252(low), low);
  EXPECT_EQ(Utf8ToCp850(low), low);
  EXPECT_EQ(Cp1252ToCp850(low), low);
  EXPECT_EQ(Cp850ToCp1252(low), low);
}

// This covers bytes a code page leaves undefined too, such as 0x81 in 1252. Each byte needs a
// UTF-8 form of its own: if two shared one, the way back could not tell them apart.
TEST(CodePages, EveryByteSurvivesTheWayThroughUtf8) {
  const std::string bytes = AllBytes();
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(bytes)), bytes);
  EXPECT_EQ(Utf8ToCp850(Cp850ToUtf8(bytes)), bytes);
}

TEST(CodePages, CharactersWithoutCounterpartBecomeQuestionMarks) {
  EXPECT_EQ(Cp1252ToCp850("\x80"), "?");               // euro sign
  EXPECT_EQ(Cp1252ToCp850("\x81"), "?");               // undefined in 1252
  EXPECT_EQ(Cp850ToCp1252("\xB0"), "?");               // light shade
  EXPECT_EQ(Utf8ToCp1252("\xE2\x94\x80"), "?");        // box drawing
  EXPECT_EQ(Utf8ToCp850("\xE2\x82\xAC"), "?");         // euro sign
  EXPECT_EQ(Utf8ToCp850("a\xF0\x9F\x98\x80z"), "a?z"); // outside the BMP
}

// A sequence swallows the continuation bytes that belong to it and gives one mark, while a byte
// that cannot continue it is read afresh: E2 82 z gives "?z", so the z is not lost. FF and FE each
// stand alone and give two marks. The last case shows that decoding recovers after a stray byte.
TEST(CodePages, MalformedUtf8BecomesOneQuestionMarkPerSequence) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"\x80", "?"},             // stray continuation
      {"a\xC3", "a?"},           // cut off at the end
      {"\xC3z", "?z"},           // continuation missing
      {"\xE2\x82z", "?z"},       // three-byte form cut short
      {"\xC0\xAF", "?"},         // overlong "/"
      {"\xED\xA0\x80", "?"},     // surrogate
      {"\xF4\x90\x80\x80", "?"}, // beyond U+10FFFF
      {"\xFF\xFE", "??"},        // never valid
      {"\xC3\xA4\x80\xC3\xA4", "\xE4?\xE4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.in), c.out) << testing::PrintToString(c.in);
  }
}

TEST(CodePages, RandomBytesAsUtf8NeverGrowOrOverrun) {
  // The fixed seed gives the same inputs on each run, so a failure can be repeated. Lengths run
  // from 0 to 63, which includes the empty string.
  std::mt19937 random(11);
  for (int round = 0; round < 500; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 64), '\0');
    for (char& c : bytes) {
      c = static_cast<char>(random() % 256);
    }
    EXPECT_LE(Utf8ToCp1252(bytes).size(), bytes.size());
    EXPECT_LE(Utf8ToCp850(bytes).size(), bytes.size());
  }
}

} // namespace
} // namespace dz
