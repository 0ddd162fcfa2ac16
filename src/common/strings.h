#pragma once

// String helpers shared by every layer. They work on 8-bit strings; positions in the
// system's own words are 1-based, but these functions take and give whole strings.

#include <optional>
#include <string>
#include <string_view>

namespace dz {

// `s` with every space (0x20) removed.
std::string RemoveSpaces(std::string_view s);

// `s` without its trailing spaces (0x20 only; tabs and other blanks stay).
std::string TrimTrailingSpaces(std::string_view s);

// The first `width` characters of `s`, or `s` padded with spaces to `width`.
std::string FitToWidth(int width, std::string_view s);

// `value` right-aligned in `width` characters with every space turned into "0":
// 7 at width 3 gives "007", -5 gives "0-5"; a wider number is not cut.
std::string ZeroPaddedNumber(long long value, int width);

// Every backslash followed by "n" becomes a carriage return and line feed.
std::string ExpandLineBreaks(std::string_view s);

// "a" to "z" upper-cased; every other byte unchanged (no locale involved).
std::string UpperCaseAscii(std::string_view s);

// The decimal number `digits` consists of, or nothing when it is empty, holds anything
// but digits, or does not fit.
std::optional<unsigned> ParseDecimal(std::string_view digits);

} // namespace dz
