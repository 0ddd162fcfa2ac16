/*
 * Converts text between Windows-1252, code page 850 and UTF-8. Each code page is a table of its
 * upper 128 bytes, since the lower 128 are ASCII in both, and Unicode is the middle step of each
 * conversion. Translations from one code page to the other are worked out at compile time, so a
 * byte costs one lookup at run time, whereas UTF-8 is decoded and encoded as it comes. Nothing
 * here reports an error: a character the target lacks and a malformed sequence become '?', so such
 * text does not come back as it was.
 */
#include "platform/code_pages.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace dz {
namespace {

// The Unicode character of each byte 0x80-0xFF. The five bytes 1252 leaves undefined map
// to the C1 controls of the same value, as Windows does, so they survive a round trip.
using HighHalf = std::array<char16_t, 128>;

constexpr HighHalf kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// An entry's place is its byte less 0x80, so the order is the meaning: inserting or dropping one
// would shift all that follow.
constexpr HighHalf kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Lies above 0x10FFFF, the last Unicode code point, so no decoded character can be mistaken for
// it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

constexpr char32_t ToUnicode(const HighHalf& table, unsigned char byte) {
  return byte < 0x80 ? byte : table[byte - 0x80];
}

// Searches the table from the start, which costs nothing at run time for the translations built by
// the compiler; only the conversions from UTF-8 search while running. The euro sign, for one, is
// not in the 850 table and gives '?'.
constexpr char FromUnicode(const HighHalf& table, char32_t codePoint) {
  if (codePoint < 0x80) {
    return static_cast<char>(codePoint);
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == codePoint) {
      return static_cast<char>(0x80 + i);
    }
  }
  return '?';
}

using ByteTable = std::array<char, 256>;

// Takes each of the 256 bytes through Unicode: 0xFC in 1252 is U+00FC, which stands at index 1 of
// the 850 table, so the result holds 0x81 at 0xFC.
constexpr ByteTable Translation(const HighHalf& from, const HighHalf& to) {
  ByteTable result{};
  for (std::size_t byte = 0; byte < result.size(); ++byte) {
    result[byte] = FromUnicode(to, ToUnicode(from, static_cast<unsigned char>(byte)));
  }
  return result;
}

// The two tables do not undo each other for characters only one page has: those are '?' after the
// first step and stay so.
constexpr ByteTable k1252To850 = Translation(kCp1252High, kCp850High);
constexpr ByteTable k850To1252 = Translation(kCp850High, kCp1252High);

char Translate(const ByteTable& table, char c) {
  // Where char is signed, a byte from 0x80 up would be negative and index outside the table
  // without this cast.
  return table[static_cast<unsigned char>(c)];
}

// One byte in gives one byte out, so lengths and positions stay valid, and null characters pass
// through.
std::string TranslateAll(const ByteTable& table, std::string_view text) {
  std::string result(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    result[i] = Translate(table, text[i]);
  }
  return result;
}

// U+00FC becomes the two bytes C3 BC, and U+20AC the three bytes E2 82 AC. There is no four-byte
// form, so a table with characters above U+FFFF would need one added.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    // Both tables stay inside the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string ToUtf8(const HighHalf& table, std::string_view text) {
  std::string result;
  // Room for half of the characters taking a second byte; the string still grows by itself if more
  // is needed.
  result.reserve(text.size() + text.size() / 2);
  for (const char c : text) {
    AppendUtf8(result, ToUnicode(table, static_cast<unsigned char>(c)));
  }
  return result;
}

struct Decoded {
  char32_t codePoint; // kInvalid for a malformed sequence
  std::size_t length; // bytes consumed, at least 1
};

// One code point at `pos`. A malformed sequence consumes its lead byte and the
// continuation bytes that follow it, so it turns into exactly one replacement.
Decoded DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  // Continuation bytes the lead byte announces, its payload bits, and the smallest code
  // point that form may carry (anything below is an overlong form).
  struct Form {
    unsigned char mask;
    unsigned char pattern;
    std::size_t needed;
    char32_t smallest;
  };
  constexpr std::array<Form, 3> kForms{
      {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}}};
  const auto form = std::find_if(kForms.begin(), kForms.end(),
                                 [lead](const Form& f) { return (lead & f.mask) == f.pattern; });
  // A continuation byte without a lead, or a byte from 0xF8 up, fits no form and is consumed
  // alone.
  if (form == kForms.end()) {
    return {kInvalid, 1};
  }
  const std::size_t needed = form->needed;
  const char32_t smallest = form->smallest;
  // The inverted mask leaves the payload bits of the lead, and each continuation byte adds six
  // more: C3 gives 3, and BC then makes it (3 << 6) | 0x3C = 0xFC.
  char32_t codePoint = lead & static_cast<unsigned char>(~form->mask);
  std::size_t length = 1;
  while (length <= needed && pos + length < text.size()) {
    const auto next = static_cast<unsigned char>(text[pos + length]);
    // The byte that breaks the sequence is not consumed, so it is decoded next in its own right:
    // E2 82 41 gives one '?' and then 'A'.
    if ((next & 0xC0) != 0x80) {
      break;
    }
    codePoint = (codePoint << 6) | (next & 0x3F);
    ++length;
  }
  // Rejects a sequence cut short, an overlong form such as C0 80, a value beyond Unicode and the
  // surrogates, which are no characters by themselves.
  const bool malformed = length != needed + 1 || codePoint < smallest || codePoint > 0x10FFFF ||
                         (codePoint >= 0xD800 && codePoint <= 0xDFFF);
  return {malformed ? kInvalid : codePoint, length};
}

std::string FromUtf8(const HighHalf& table, std::string_view text) {
  std::string result;
  result.reserve(text.size());
  // Ends for any input, because DecodeUtf8 consumes at least one byte each time.
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded decoded = DecodeUtf8(text, pos);
    // One '?' stands for a whole character, however many bytes it took in UTF-8.
    result += decoded.codePoint == kInvalid ? '?' : FromUnicode(table, decoded.codePoint);
    pos += decoded.length;
  }
  return result;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  return ToUtf8(kCp1252High, text);
}
std::string Utf8ToCp1252(std::string_view text) {
  return FromUtf8(kCp1252High, text);
}
std::string Cp850ToUtf8(std::string_view text) {
  return ToUtf8(kCp850High, text);
}
std::string Utf8ToCp850(std::string_view text) {
  return FromUtf8(kCp850High, text);
}

std::string Cp1252ToCp850(std::string_view text) {
  return TranslateAll(k1252To850, text);
}
std::string Cp850ToCp1252(std::string_view text) {
  return TranslateAll(k850To1252, text);
}
char Cp1252ToCp850(char c) {
  return Translate(k1252To850, c);
}
char Cp850ToCp1252(char c) {
  return Translate(k850To1252, c);
}

bool InBothCodePages(std::string_view utf8) {
  // Sends the text through both code pages and back, so a character missing from either returns as
  // '?' and the comparison fails; malformed UTF-8 fails likewise. A real '?' is ASCII and returns
  // unchanged, and an empty text passes.
  return Cp850ToUtf8(Cp1252ToCp850(Utf8ToCp1252(utf8))) == utf8;
}

} // namespace dz
