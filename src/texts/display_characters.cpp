/*
 * Decides which characters the display cannot show as normal text, finds them and words the
 * findings. WhyUndisplayable holds the rule; both UndisplayableCharacters overloads apply it
 * character by character, one to UTF-8 input and one to stored texts, whose bytes are first
 * converted to UTF-8. UndisplayableTexts runs the stored form over a whole collection, and
 * UndisplayablePlace joins position, name and reason into one message.
 */
#include "texts/display_characters.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "texts/product_catalog.h"
#include "texts/td_abstract_texts.h"

#include <algorithm>

namespace dz {
namespace {

constexpr unsigned char kFirstTimeDateByte = 0xE0;
constexpr unsigned char kLastTimeDateByte = 0xE9;
constexpr unsigned char kFirstVariableByte = 0xF0;

// The bytes 0xEA to 0xEF lie between the two ranges and are not digits.
bool IsDigitByte(unsigned char byte) {
  return (byte >= kFirstTimeDateByte && byte <= kLastTimeDateByte) || byte >= kFirstVariableByte;
}

// The length of the UTF-8 sequence at the start of `text`, 1 for a byte that begins none,
// so a malformed byte is one character of its own.
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  // A lead byte of 0xC0 or more promises 2 to 4 bytes. If the text ends too soon or a following
  // byte is not of the form 10xxxxxx, only the lead byte is taken, so the scan moves on by at
  // least one byte.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > text.size()) {
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      return 1;
    }
  }
  return length;
}

// The code point of one well-formed UTF-8 character; none for a malformed byte.
std::optional<char32_t> CodePoint(std::string_view character) {
  // `character` must not be empty; NamedCharacter checks that before calling.
  const auto lead = static_cast<unsigned char>(character.front());
  if (character.size() == 1) {
    return lead < 0x80 ? std::optional<char32_t>{lead} : std::nullopt;
  }
  const unsigned leadBits = character.size() == 2 ? 0x1F : character.size() == 3 ? 0x0F : 0x07;
  char32_t point = lead & leadBits;
  for (const char byte : character.substr(1)) {
    // Each following byte adds six bits. For "ß", bytes C3 9F, the lead leaves 3, and 3 << 6 |
    // 0x1F gives 0xDF.
    point = (point << 6) | (static_cast<unsigned char>(byte) & 0x3F);
  }
  return point;
}

// Controls, spaces other than the plain one, and marks that only steer layout.
bool IsInvisible(char32_t point) {
  return point < 0x20 || (point >= 0x7F && point <= 0xA0) || point == 0xAD || point == 0x180E ||
         (point >= 0x2000 && point <= 0x200F) || (point >= 0x2028 && point <= 0x202F) ||
         (point >= 0x205F && point <= 0x206F) || point == 0x3000 || point == 0xFEFF;
}

std::string HexCodePoint(char32_t point) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string hex;
  // Runs until the value is used up and at least four digits stand, so 0x9 becomes "0009" and
  // 0x200B becomes "200B".
  for (; point != 0 || hex.size() < 4; point >>= 4) {
    hex.insert(hex.begin(), kDigits[point & 0xF]);
  }
  return hex;
}

} // namespace

std::string NamedCharacter(std::string_view utf8Character, const NationalStringList& catalog) {
  const std::optional<char32_t> point =
      utf8Character.empty() ? std::nullopt : CodePoint(utf8Character);
  // An empty or malformed character has no code point and is quoted as it stands.
  if (!point || !IsInvisible(*point)) {
    return catalog.LookupFormat("sCharacterQuoted", {std::string{utf8Character}});
  }
  if (*point == 0xA0) {
    return catalog.Lookup("sNoBreakSpaceName");
  }
  if (*point == 0xAD) {
    return catalog.Lookup("sSoftHyphenName");
  }
  return catalog.LookupFormat("sInvisibleCharacterName", {HexCodePoint(*point)});
}

std::optional<Undisplayable> WhyUndisplayable(std::string_view utf8Character) {
  if (utf8Character == "^") {
    return Undisplayable::NormalCaret;
  }
  // A real question mark must pass before the conversion below, where "?" also stands for a
  // character code page 850 lacks.
  if (utf8Character == "?") {
    return std::nullopt;
  }
  const std::string cp850 = Utf8ToCp850(utf8Character);
  // Must come before the code page test: "ß" is in both code pages and would pass it, yet its byte
  // in 850 is 0xE1, a time/date digit.
  if (cp850.size() == 1 && cp850 != "?" && IsDigitByte(static_cast<unsigned char>(cp850[0]))) {
    return Undisplayable::DigitByte;
  }
  if (!InBothCodePages(utf8Character)) {
    return Undisplayable::NotInCodePage;
  }
  return std::nullopt;
}

std::vector<UndisplayableCharacter>
UndisplayableCharacters(std::span<const std::string> utf8Lines) {
  std::vector<UndisplayableCharacter> found;
  for (std::size_t line = 0; line < utf8Lines.size(); ++line) {
    const std::string_view text = utf8Lines[line];
    int column = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::string_view character = text.substr(i, CharacterLength(text.substr(i)));
      i += character.size();
      // Columns count characters, not bytes: in "äß" the "ß" starts at byte 2 but is column 2
      // because "ä" takes two bytes.
      ++column;
      if (const auto why = WhyUndisplayable(character)) {
        found.push_back({static_cast<int>(line), column, std::string{character}, *why});
      }
    }
  }
  return found;
}

std::vector<UndisplayableCharacter> UndisplayableCharacters(const TMessageRecord& text) {
  std::vector<UndisplayableCharacter> found;
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    const std::string& characters = text.Lines[line];
    const std::string& attributes = text.Attributes[line];
    for (std::size_t i = 0; i < characters.size(); ++i) {
      // Time/date and variable digits are skipped, as their bytes are meant as digits. A character
      // beyond the end of the attributes counts as normal, as in DisplayPreview.
      if (i < attributes.size() && attributes[i] != AttributeOf(ckNormal)) {
        continue;
      }
      const std::string character = Cp1252ToUtf8(std::string_view{characters}.substr(i, 1));
      if (const auto why = WhyUndisplayable(character)) {
        found.push_back({static_cast<int>(line), static_cast<int>(i) + 1, character, *why});
      }
    }
  }
  return found;
}

std::vector<UndisplayableInText> UndisplayableTexts(const TTdAbstractTexts& texts) {
  std::vector<UndisplayableInText> found;
  // The highest text number is itself valid, so the loop includes it.
  const int last = ProductRecord(texts.ProductIndex).MaxTextNumber;
  for (int textIndex = 0; textIndex <= last; ++textIndex) {
    for (UndisplayableCharacter& at : UndisplayableCharacters(texts.Items(textIndex).Message)) {
      found.push_back({textIndex, std::move(at)});
    }
  }
  return found;
}

std::vector<int> TextNumbersOf(std::span<const UndisplayableInText> found) {
  std::vector<int> numbers;
  for (const UndisplayableInText& entry : found) {
    // Compares with the last number only, so entries of one text must stand together, as
    // UndisplayableTexts returns them: 3, 3, 7 gives 3, 7, but 3, 7, 3 would keep both threes.
    if (numbers.empty() || numbers.back() != entry.text) {
      numbers.push_back(entry.text);
    }
  }
  return numbers;
}

std::string UndisplayableReason(const UndisplayableCharacter& found,
                                const NationalStringList& catalog) {
  switch (found.why) {
  case Undisplayable::NormalCaret:
    return catalog.Lookup("sCaretRefused");
  case Undisplayable::DigitByte:
    // Compares UTF-8 bytes, so this literal must be compiled as UTF-8 for the special wording to
    // be reached.
    if (found.character == "ß") {
      return catalog.Lookup("sUndisplayableSharpS");
    }
    return catalog.LookupFormat("sUndisplayableDigit", {NamedCharacter(found.character, catalog)});
  case Undisplayable::NotInCodePage:
    break;
  }
  return catalog.LookupFormat("sUndisplayableMissing", {NamedCharacter(found.character, catalog)});
}

// `found.line` counts from 0 and is raised by one for the user; `found.column` already counts from
// 1.
std::string UndisplayablePlace(int text, const UndisplayableCharacter& found,
                               const NationalStringList& catalog) {
  return catalog.LookupFormat("sUndisplayableAt",
                              {ZeroPaddedNumber(text, 3), found.line + 1, found.column,
                               NamedCharacter(found.character, catalog),
                               UndisplayableReason(found, catalog)});
}

} // namespace dz
