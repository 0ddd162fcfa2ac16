#pragma once

// A replacement holding a character the display cannot show as text is refused as typing it
// is; the note names where it would have gone: the text, line and column of the match it
// would replace, and the character with why.

#include "texts/text_search.h"

#include <optional>
#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

// Empty when `replacement` (UTF-8) may go into the texts. Otherwise the note: with the place
// of the first match of `search` after `from` among texts 0 to `lastText` when there is one,
// else the character and why alone.
[[nodiscard]] std::string ReplacementRefusal(const TTdAbstractTexts& texts,
                                             std::string_view replacement,
                                             const std::optional<TextSearch>& search,
                                             TextPlace from, int lastText,
                                             const NationalStringList& catalog);

} // namespace dz
