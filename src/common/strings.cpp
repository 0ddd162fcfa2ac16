/*
 * Independent, stateless helpers that read a view and return a new value, leaving their input
 * untouched. Lengths and widths count bytes, not characters.
 */
#include "common/strings.h"

#include <algorithm>
#include <charconv>

namespace dz {

std::string RemoveSpaces(std::string_view s) {
  std::string result;
  result.reserve(s.size());
  std::copy_if(s.begin(), s.end(), std::back_inserter(result), [](char c) { return c != ' '; });
  return result;
}

std::string TrimTrailingSpaces(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string{} : std::string{s.substr(0, end + 1)};
}

std::string FitToWidth(int width, std::string_view s) {
  // A negative width counts as 0 and gives an empty result; without the clamp the cast would turn
  // it into a huge size.
  const auto wanted = static_cast<std::size_t>(std::max(width, 0));
  std::string result{s.substr(0, wanted)};
  result.resize(wanted, ' ');
  return result;
}

std::string ZeroPaddedNumber(long long value, int width) {
  std::string digits = std::to_string(value);
  const auto wanted = static_cast<std::size_t>(std::max(width, 0));
  if (digits.size() < wanted) {
    digits.insert(0, wanted - digits.size(), '0');
  }
  return digits;
}

std::string ExpandLineBreaks(std::string_view s) {
  std::string result;
  result.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The bounds test keeps a backslash at the very end as it is.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      result += "\r\n";
      // Steps over the "n" as well, so it is not copied after the line break.
      ++i;
    } else {
      result += s[i];
    }
  }
  return result;
}

std::string UpperCaseAscii(std::string_view s) {
  std::string result{s};
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return result;
}

std::optional<unsigned> ParseDecimal(std::string_view digits) {
  unsigned value = 0;
  const auto* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // from_chars takes no sign or blank for an unsigned and reports overflow as an error. It stops
  // quietly at the first other character, so "12a" is refused only because stop is not at the end.
  if (digits.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

} // namespace dz
