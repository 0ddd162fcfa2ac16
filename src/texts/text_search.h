#pragma once

// Finding and replacing in the normal characters of the collection's texts. Variable and
// time/date digits are never matched, so a search for "12" does not find the clock's
// digits, and a replacement never turns a digit the equipment fills in into plain text.
// Strings are in the stored form (code page 1252).

#include "texts/td_abstract_texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// A place in the texts: text, line, 0-based character position.
struct TextPlace {
  int textIndex = 0;
  int lineIndex = 0;
  int column = 0;
  auto operator<=>(const TextPlace&) const = default;
};

struct TextMatch {
  TextPlace place;
  int length = 0;
};

class TextSearch {
public:
  // An empty `needle` matches nothing. Without `matchCase` letters match in either case
  // (the letters of code page 1252, not only A to Z).
  TextSearch(std::string_view needle, bool matchCase);

  // The start columns of the matches in one line, left to right, not overlapping; a
  // match covers normal characters only.
  [[nodiscard]] std::vector<int> MatchesInLine(std::string_view line,
                                               std::string_view attributes) const;
  [[nodiscard]] int Length() const { return static_cast<int>(m_needle.size()); }

private:
  [[nodiscard]] bool Equal(char a, char b) const;

  std::string m_needle;
  bool m_matchCase;
};

struct FoundMatch {
  TextMatch match;
  bool wrapped = false; // the search went past the last text to the first, or back
};

// The next match after `from` (before it when `backward`) among texts 0 to `lastText`;
// past the end it goes on from the other end. A search that starts before every text
// (column -1 of text 0) finds the first match without wrapping.
std::optional<FoundMatch> FindMatch(const TTdAbstractTexts& texts, const TextSearch& search,
                                    int lastText, TextPlace from, bool backward);

// `message` with every match in the line replaced by `replacement` (normal characters);
// nothing when the line has no match or the result would be longer than `lineWidth`.
std::optional<TMessageRecord> ReplacedLine(const TMessageRecord& message, int lineIndex,
                                           const TextSearch& search, std::string_view replacement,
                                           int lineWidth);

// Replaces only the match at `place` of the text's line; nothing when no match starts
// there or the result would not fit.
std::optional<TMessageRecord> ReplacedMatch(const TMessageRecord& message, TextPlace place,
                                            const TextSearch& search, std::string_view replacement,
                                            int lineWidth);

struct ReplaceAllResult {
  std::vector<int> changedTexts; // in order
  int skippedLines = 0;          // lines whose result would not have fitted
};

// Every match in texts 0 to `lastText` replaced, within the collection's line width;
// lines that would not fit stay as they are and are counted.
ReplaceAllResult ReplaceAll(TTdAbstractTexts& texts, const TextSearch& search,
                            std::string_view replacement, int lastText);

} // namespace dz
