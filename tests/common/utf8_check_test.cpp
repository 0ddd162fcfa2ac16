#include "common/utf8_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace dz {
namespace {

struct Utf8Case {
  std::string_view bytes;
  std::optional<std::size_t> firstInvalid;
};

TEST(FirstInvalidUtf8, FindsTheFirstMalformedSequence) {
  const Utf8Case cases[] = {
      {"", std::nullopt},
      {"plain ASCII\r\n", std::nullopt},
      {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", std::nullopt}, // ä € 😀 U+10FFFF
      {"a\xE4", 1},            // a code page 1252 letter
      {"ab\xC3", 2},           // cut short at the end
      {"\xC0\xAF", 0},         // overlong "/"
      {"\xE0\x80\xAF", 0},     // overlong, three bytes
      {"x\xED\xA0\x80", 1},    // a surrogate
      {"\xF4\x90\x80\x80", 0}, // past U+10FFFF
      {"\xE2\x82x", 0},        // a continuation byte missing
      {"ok\x80", 2},           // a continuation byte alone
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(FirstInvalidUtf8(c.bytes), c.firstInvalid) << testing::PrintToString(c.bytes);
  }
}

} // namespace
} // namespace dz
