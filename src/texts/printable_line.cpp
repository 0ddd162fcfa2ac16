/*
 * Converts a code page 850 line to UTF-8 and escapes its control characters, so byte 0x1B becomes
 * the four characters \x1B.
 */
#include "texts/printable_line.h"

#include "platform/code_pages.h"

#include <array>
#include <cstdio>

namespace dz {

std::string PrintableLine(std::string_view cp850) {
  std::string printable;
  for (const char c : Cp850ToUtf8(cp850)) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of multi-byte UTF-8 characters are 0x80 or above, so this test cannot split one.
    if (byte < 0x20 || byte == 0x7F) {
      std::array<char, 5> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
      printable += escaped.data();
    } else {
      printable += c;
    }
  }
  return printable;
}

} // namespace dz
