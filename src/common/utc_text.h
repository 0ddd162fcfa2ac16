#pragma once

// A moment in UTC as `strftime` writes it: the transfer record's times and the backups'
// names take their stamps from here, so both read the clock the same way on every system.

#include <array>
#include <ctime>
#include <string>

namespace dz {

[[nodiscard]] inline std::string UtcText(std::time_t time, const char* format) {
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &time);
#else
  gmtime_r(&time, &utc);
#endif
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), format, &utc);
  return std::string{text.data(), length};
}

} // namespace dz
