/*
 * Checks a replacement for characters that cannot be displayed and builds the refusal note,
 * searching for a match only when there is something to refuse.
 */
#include "mainwindow/replacement_refusal.h"

#include "texts/display_characters.h"

#include <vector>

namespace dz {

std::string ReplacementRefusal(const TTdAbstractTexts& texts, std::string_view replacement,
                               const std::optional<TextSearch>& search, TextPlace from,
                               int lastText, const NationalStringList& catalog) {
  const std::vector<std::string> lines{std::string{replacement}};
  const std::vector<UndisplayableCharacter> found = UndisplayableCharacters(lines);
  if (found.empty()) {
    return {};
  }
  // Without a search, or without a match, the note can name no place.
  const std::optional<FoundMatch> match =
      search ? FindMatch(texts, *search, lastText, from, false) : std::nullopt;
  if (!match) {
    return UndisplayableReason(found.front(), catalog);
  }
  // The replacement starts where the match does; its characters follow from there.
  const TextPlace& place = match->match.place;
  UndisplayableCharacter landing = found.front();
  landing.line = place.lineIndex;
  // The character's offset inside the replacement is added to the match's column: 10 and 2 give
  // 12.
  landing.column = place.column + found.front().column;
  return UndisplayablePlace(place.textIndex, landing, catalog);
}

} // namespace dz
