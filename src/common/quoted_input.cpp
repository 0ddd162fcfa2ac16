#include "common/quoted_input.h"

#include <array>

namespace dz {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0U) == 0x80U;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
  case '\n':
    out += "\\n";
    return;
  case '\r':
    out += "\\r";
    return;
  case '\t':
    out += "\\t";
    return;
  default:
    break;
  }
  if (byte < 0x20U || byte == 0x7FU) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4U];
    out += kHex[byte & 0xFU];
    return;
  }
  out += static_cast<char>(byte);
}

} // namespace

std::string QuotedInput(std::string_view input, std::size_t limit) {
  std::size_t end = 0;
  std::size_t characters = 0;
  while (end < input.size() && characters < limit) {
    ++end;
    while (end < input.size() && IsContinuation(static_cast<unsigned char>(input[end]))) {
      ++end;
    }
    ++characters;
  }
  std::string out;
  out.reserve(end + 32);
  for (std::size_t i = 0; i < end; ++i) {
    AppendEscaped(out, static_cast<unsigned char>(input[i]));
  }
  if (end < input.size()) {
    out.append("\xE2\x80\xA6 (").append(std::to_string(input.size())).append(" bytes)");
  }
  return out;
}

} // namespace dz
