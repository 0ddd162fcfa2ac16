#pragma once

// Outside input (a cell, a line, a URL, a port name, a file name) as a message repeats it:
// short enough to read, with what cannot be shown escaped. A message about a four-megabyte
// cell must not cost more than reading the cell did, nor fill a terminal with NUL bytes.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dz {

inline constexpr std::size_t kQuotedInputLimit = 80;

// `input` with control characters escaped as \n, \r, \t or \xNN (and so every byte that
// is not part of a whole UTF-8 character), cut after `limit` characters with an ellipsis
// and the whole length, as in "abc… (4194304 bytes)". Only the part shown is looked at.
[[nodiscard]] std::string QuotedInput(std::string_view input,
                                      std::size_t limit = kQuotedInputLimit);

// A file name is longer than a cell before it is unreadable: the limit keeps every path a
// user would type whole, so only a planted name (a newline, an escape, ten thousand
// characters) changes how a message shows it.
inline constexpr std::size_t kQuotedPathLimit = 400;

[[nodiscard]] inline std::string QuotedPath(const std::filesystem::path& file) {
#ifdef _WIN32
  const std::u8string utf8 = file.u8string(); // Windows keeps names in UTF-16
  return QuotedInput(std::string(utf8.begin(), utf8.end()), kQuotedPathLimit);
#else
  return QuotedInput(file.native(), kQuotedPathLimit);
#endif
}

} // namespace dz
