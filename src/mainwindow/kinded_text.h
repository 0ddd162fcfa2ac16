#pragma once

// A text the way the editing box and the clipboard hold it: lines of runs of Unicode
// characters, the characters of a run all of one kind. The stored form (code page 1252
// plus attribute bytes) is made only when a text is stored.

#include "texts/display_characters.h"
#include "texts/td_message.h"

#include <QString>

#include <optional>
#include <vector>

namespace dz {

struct KindedRun {
  QString text;
  int kind = ckNormal; // a damaged attribute byte can give a value outside the kinds
};
using KindedLine = std::vector<KindedRun>;
using KindedText = std::vector<KindedLine>;

// The two lines of a stored text, run by run.
KindedText KindedTextOf(const TTdMessageType& text);

// The stored form of `text`: its first two lines (the others are dropped), each cut or
// padded with spaces to `lineWidth`. A character the display cannot show (outside code
// pages 1252 and 850) becomes "?"; a character that its kind cannot carry becomes normal.
TMessageRecord RecordFromKindedText(const KindedText& text, int lineWidth);

// The first normal character of `text` the display cannot show as text (line and column
// within `text`), which a paste refuses rather than store as "?" or send as a digit while
// the window showed it.
std::optional<UndisplayableCharacter> FirstUndisplayable(const KindedText& text);
bool HoldsUnshowable(const KindedText& text);

// `kind` when a character `c` of that kind can be stored and read back from a text file,
// else ckNormal: variable digits are "0" to "9", "A" to "F" and "#", time/date digits
// "0" to "9" and "^".
int CarriedKind(int kind, char32_t c);

// The plain characters of one line.
QString PlainLine(const KindedLine& line);

} // namespace dz
