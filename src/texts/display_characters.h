#pragma once

// The one rule for characters the display cannot show as normal text, for every way texts
// come in (typing, paste, Replace, a spreadsheet, a text file, a read) and every way they go
// out. The display's byte form spends the code page 850 bytes 0xE0-0xE9 on time/date digits
// and 0xF0-0xFF on variable digits, so the letters code page 850 puts there (ß, µ, °, ...)
// reach the display as digits; a normal "^" has no form in the files; and a character
// missing from code page 850, or from 1252 in which the texts are stored, becomes "?".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;
struct TMessageRecord;

enum class Undisplayable {
  NormalCaret,   // "^" as a normal character
  DigitByte,     // code page 850 puts it on a byte the display takes for a digit
  NotInCodePage, // code page 850 or 1252 lacks it
};

struct UndisplayableCharacter {
  int line = 0;          // 0 or 1
  int column = 0;        // 1-based, in characters
  std::string character; // UTF-8
  Undisplayable why = Undisplayable::NotInCodePage;

  bool operator==(const UndisplayableCharacter&) const = default;
};

struct UndisplayableInText {
  int text = 0;
  UndisplayableCharacter at;
};

// Why the display cannot show `utf8Character` (one UTF-8 character) as normal text; empty
// when it can.
[[nodiscard]] std::optional<Undisplayable> WhyUndisplayable(std::string_view utf8Character);

// Every such character of lines of normal text in UTF-8 (what is typed, pasted or imported).
// A malformed UTF-8 byte counts as one character that no code page holds.
[[nodiscard]] std::vector<UndisplayableCharacter>
UndisplayableCharacters(std::span<const std::string> utf8Lines);
// Every normal-kind such character of a stored text; digits are the display's own.
[[nodiscard]] std::vector<UndisplayableCharacter>
UndisplayableCharacters(const TMessageRecord& text);
// Every such character of the texts of the product's range, text by text.
[[nodiscard]] std::vector<UndisplayableInText> UndisplayableTexts(const TTdAbstractTexts& texts);
// The numbers of those texts, each once, in order.
[[nodiscard]] std::vector<int> TextNumbersOf(std::span<const UndisplayableInText> found);

// The character as a message names it: quoted, or by its name when it shows as nothing
// (a no-break space would read as a blank between quotes).
[[nodiscard]] std::string NamedCharacter(std::string_view utf8Character,
                                         const NationalStringList& catalog);
// Why, in the user's words and naming the character: for ß that "ss" is the usual way.
[[nodiscard]] std::string UndisplayableReason(const UndisplayableCharacter& found,
                                              const NationalStringList& catalog);
// Text, line, column and character, then the reason.
[[nodiscard]] std::string UndisplayablePlace(int text, const UndisplayableCharacter& found,
                                             const NationalStringList& catalog);

} // namespace dz
