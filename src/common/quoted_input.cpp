#include "common/quoted_input.h"

#include <array>

namespace dz {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0U) == 0x80U;
}

// The length of the UTF-8 character at the start of `rest`, or 0 when no whole character
// starts there (a stray continuation byte, a cut or overlong sequence).
std::size_t CharacterLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest.front());
  std::size_t length = 0;
  if (lead < 0x80U) {
    return 1;
  }
  if (lead >= 0xC2U && lead < 0xE0U) {
    length = 2;
  } else if (lead >= 0xE0U && lead < 0xF0U) {
    length = 3;
  } else if (lead >= 0xF0U && lead < 0xF5U) {
    length = 4;
  } else {
    return 0;
  }
  if (rest.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(rest[i]))) {
      return 0;
    }
  }
  return length;
}

void AppendEscaped(std::string& out, unsigned char byte, bool stray) {
  switch (stray ? 0 : byte) {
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
  if (stray || byte < 0x20U || byte == 0x7FU) {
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
  std::string out;
  std::size_t at = 0;
  for (std::size_t characters = 0; at < input.size() && characters < limit; ++characters) {
    const std::size_t length = CharacterLength(input.substr(at));
    if (length > 1) {
      out.append(input.substr(at, length));
      at += length;
    } else {
      // A byte that is no character of its own is shown as its value.
      AppendEscaped(out, static_cast<unsigned char>(input[at]), length == 0);
      ++at;
    }
  }
  if (at < input.size()) {
    out.append("\xE2\x80\xA6 (").append(std::to_string(input.size())).append(" bytes)");
  }
  return out;
}

} // namespace dz
