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

bool IsDigitByte(unsigned char byte) {
  return (byte >= kFirstTimeDateByte && byte <= kLastTimeDateByte) || byte >= kFirstVariableByte;
}

// The length of the UTF-8 sequence at the start of `text`, 1 for a byte that begins none,
// so a malformed byte is one character of its own.
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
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

} // namespace

std::optional<Undisplayable> WhyUndisplayable(std::string_view utf8Character) {
  if (utf8Character == "^") {
    return Undisplayable::NormalCaret;
  }
  if (utf8Character == "?") {
    return std::nullopt;
  }
  const std::string cp850 = Utf8ToCp850(utf8Character);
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
    if (found.character == "ß") {
      return catalog.Lookup("sUndisplayableSharpS");
    }
    return catalog.LookupFormat("sUndisplayableDigit", {found.character});
  case Undisplayable::NotInCodePage:
    break;
  }
  return catalog.LookupFormat("sUndisplayableMissing", {found.character});
}

std::string UndisplayablePlace(int text, const UndisplayableCharacter& found,
                               const NationalStringList& catalog) {
  return catalog.LookupFormat("sUndisplayableAt",
                              {ZeroPaddedNumber(text, 3), found.line + 1, found.column,
                               found.character, UndisplayableReason(found, catalog)});
}

} // namespace dz
