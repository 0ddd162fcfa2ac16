/*
 * Finds a needle in the lines of the texts and replaces it, counting only characters whose
 * attribute is kNormal. Finding and replacing both rest on MatchesInLine, so a replacement touches
 * only places that a search would report. FindMatch picks from the full list of matches and wraps
 * around at either end. The replacing functions build a changed copy of a message and return
 * nothing if it cannot be made; only ReplaceAll writes to the collection.
 */
#include "texts/text_search.h"

#include <algorithm>

namespace dz {
namespace {

constexpr char kNormal = AttributeOf(ckNormal);

// The lower-case letter of a code page 1252 upper-case one; any other byte unchanged.
char LowerCp1252(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // 0xD7 is the multiplication sign, and adding 0x20 would turn it into the division sign 0xF7.
  // The range stops at 0xDE because 0xDF, the sharp s, is lower case already.
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
    return static_cast<char>(byte + 0x20);
  }
  switch (byte) {
  case 0x8A: // S caron
  case 0x8C: // OE
  case 0x8E: // Z caron
    return static_cast<char>(byte + 0x10);
  case 0x9F: // Y diaeresis
    return '\xFF';
  default:
    return c;
  }
}

// Matches come out ordered by text, line and column, which FindMatch needs to take the nearest
// one. lastText is inclusive and is held to the highest valid index; a negative one gives no
// matches.
std::vector<TextMatch> AllMatches(const TTdAbstractTexts& texts, const TextSearch& search,
                                  int lastText) {
  std::vector<TextMatch> matches;
  for (int textIndex = 0; textIndex <= std::min(lastText, kMaxTexts - 1); ++textIndex) {
    const TMessageRecord& message = texts.Items(textIndex).Message;
    for (int line = 0; line < static_cast<int>(kLinesPerText); ++line) {
      const auto l = static_cast<std::size_t>(line);
      for (const int column : search.MatchesInLine(message.Lines[l], message.Attributes[l])) {
        matches.push_back({{textIndex, line, column}, search.Length()});
      }
    }
  }
  return matches;
}

} // namespace

TextSearch::TextSearch(std::string_view needle, bool matchCase)
    : m_needle(needle), m_matchCase(matchCase) {}

bool TextSearch::Equal(char a, char b) const {
  return m_matchCase ? a == b : LowerCp1252(a) == LowerCp1252(b);
}

// Matches are found from left to right and do not overlap: "aa" in "aaaa" gives columns 0 and 2,
// and in "aaa" only 0. A single character of the stretch with another attribute rules the match
// out.
std::vector<int> TextSearch::MatchesInLine(std::string_view line,
                                           std::string_view attributes) const {
  std::vector<int> columns;
  // An empty needle would match everywhere and never move start forward, so the loop would not
  // end.
  if (m_needle.empty()) {
    return columns;
  }
  const std::size_t length = std::min(line.size(), attributes.size());
  std::size_t start = 0;
  while (start + m_needle.size() <= length) {
    bool found = true;
    for (std::size_t i = 0; i < m_needle.size() && found; ++i) {
      found = attributes[start + i] == kNormal && Equal(line[start + i], m_needle[i]);
    }
    if (found) {
      columns.push_back(static_cast<int>(start));
      start += m_needle.size();
    } else {
      ++start;
    }
  }
  return columns;
}

std::optional<FoundMatch> FindMatch(const TTdAbstractTexts& texts, const TextSearch& search,
                                    int lastText, TextPlace from, bool backward) {
  const std::vector<TextMatch> matches = AllMatches(texts, search, lastText);
  if (matches.empty()) {
    return std::nullopt;
  }
  // The comparison is strict in both directions, so a search that starts from the current match
  // moves on to another. When nothing lies beyond `from`, the search takes the match at the far
  // end and sets the second field to true; a sole match at `from` is thus found again, as wrapped.
  if (backward) {
    const auto before = std::find_if(matches.rbegin(), matches.rend(),
                                     [&](const TextMatch& m) { return m.place < from; });
    return before != matches.rend() ? FoundMatch{*before, false} : FoundMatch{matches.back(), true};
  }
  const auto after = std::find_if(matches.begin(), matches.end(),
                                  [&](const TextMatch& m) { return m.place > from; });
  return after != matches.end() ? FoundMatch{*after, false} : FoundMatch{matches.front(), true};
}

namespace {

// The line with the matches at `columns` replaced; nothing when it would not fit.
std::optional<TMessageRecord> Replaced(const TMessageRecord& message, int lineIndex,
                                       const std::vector<int>& columns, int needleLength,
                                       std::string_view replacement, int lineWidth) {
  if (columns.empty()) {
    return std::nullopt;
  }
  const auto l = static_cast<std::size_t>(lineIndex);
  const std::string& line = message.Lines[l];
  const std::string& attributes = message.Attributes[l];
  std::string newLine;
  std::string newAttributes;
  std::size_t next = 0;
  // Columns must be ascending and must not overlap, or start - next would wrap around. With "ab"
  // replaced by "x" in "1ab2ab", columns 1 and 4 copy "1" and "2" and move next to 3 and then 6,
  // giving "1x2x". Inserted text is not searched again, so replacing "a" by "aa" ends.
  for (const int column : columns) {
    const auto start = static_cast<std::size_t>(column);
    newLine += line.substr(next, start - next);
    newAttributes += attributes.substr(next, start - next);
    newLine += replacement;
    newAttributes.append(replacement.size(), kNormal);
    next = start + static_cast<std::size_t>(needleLength);
  }
  newLine += line.substr(std::min(next, line.size()));
  newAttributes += attributes.substr(std::min(next, attributes.size()));
  // Trailing spaces go before the width is checked, so they cannot make a line too long. The
  // attributes are then brought to the same length, one for each character.
  while (!newLine.empty() && newLine.back() == ' ') {
    newLine.pop_back();
  }
  newAttributes.resize(newLine.size(), kNormal);
  if (static_cast<int>(newLine.size()) > lineWidth) {
    return std::nullopt;
  }
  TMessageRecord result = message;
  result.Lines[l] = std::move(newLine);
  result.Attributes[l] = std::move(newAttributes);
  return result;
}

} // namespace

// All matches of the line are replaced or none. An empty result means either no match or a line
// that became too wide, so a caller that must tell these apart looks for matches first, as
// ReplaceAll does.
std::optional<TMessageRecord> ReplacedLine(const TMessageRecord& message, int lineIndex,
                                           const TextSearch& search, std::string_view replacement,
                                           int lineWidth) {
  const auto l = static_cast<std::size_t>(lineIndex);
  return Replaced(message, lineIndex, search.MatchesInLine(message.Lines[l], message.Attributes[l]),
                  search.Length(), replacement, lineWidth);
}

std::optional<TMessageRecord> ReplacedMatch(const TMessageRecord& message, TextPlace place,
                                            const TextSearch& search, std::string_view replacement,
                                            int lineWidth) {
  const auto l = static_cast<std::size_t>(place.lineIndex);
  const std::vector<int> columns = search.MatchesInLine(message.Lines[l], message.Attributes[l]);
  // The place must still be a match in the message as it is now. A column inside another match is
  // refused too: for "aa" in "aaa", column 1 gives nothing.
  if (std::find(columns.begin(), columns.end(), place.column) == columns.end()) {
    return std::nullopt;
  }
  return Replaced(message, place.lineIndex, {place.column}, search.Length(), replacement,
                  lineWidth);
}

ReplaceAllResult ReplaceAll(TTdAbstractTexts& texts, const TextSearch& search,
                            std::string_view replacement, int lastText) {
  ReplaceAllResult result;
  for (int textIndex = 0; textIndex <= std::min(lastText, kMaxTexts - 1); ++textIndex) {
    // Both lines are worked on in this copy, and the collection is written at most once for each
    // text.
    TMessageRecord message = texts.Items(textIndex).Message;
    bool changed = false;
    for (int line = 0; line < static_cast<int>(kLinesPerText); ++line) {
      const auto l = static_cast<std::size_t>(line);
      if (search.MatchesInLine(message.Lines[l], message.Attributes[l]).empty()) {
        continue;
      }
      if (std::optional<TMessageRecord> replaced =
              ReplacedLine(message, line, search, replacement, texts.LineWidth)) {
        // Replacing a word by itself in another case is a change; by itself exactly is not.
        changed = changed || replaced->Lines[l] != message.Lines[l] ||
                  replaced->Attributes[l] != message.Attributes[l];
        message = std::move(*replaced);
      } else {
        // A line that would be too wide stays as it was and is counted, while the other line of
        // the same text can still be replaced.
        ++result.skippedLines;
      }
    }
    if (changed) {
      // Only the replaced lines change: the rest of the text keeps every byte.
      texts.SetMessage(textIndex, message);
      result.changedTexts.push_back(textIndex);
    }
  }
  return result;
}

} // namespace dz
