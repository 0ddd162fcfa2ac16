/*
 * Converts texts between the stored form, with its parallel character and attribute bytes, and
 * runs of Unicode characters of one kind. KindedTextOf reads the stored runs; RecordFromKindedText
 * writes them back one character at a time, with CarriedKind settling the attribute and
 * StoredCharacter the byte. Writing replaces what it cannot store without reporting it, so a
 * caller that wants to refuse such a text has to ask FirstUndisplayable beforehand.
 */
#include "mainwindow/kinded_text.h"

#include "common/strings.h"
#include "platform/code_pages.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <string>

namespace dz {
namespace {

QString FromStored(const std::string& stored) {
  return QString::fromStdString(Cp1252ToUtf8(stored));
}

// One Unicode character in the stored form; "?" for what the display cannot show.
char StoredCharacter(char32_t c) {
  if (c < 0x80) {
    return static_cast<char>(c);
  }
  const std::string utf8 = QString::fromUcs4(&c, 1).toStdString();
  const std::string cp850 = Utf8ToCp850(utf8);
  // No single byte, or a question mark, means that code page 850 lacks the character. A real "?"
  // never gets this far, as it is ASCII and was returned above.
  if (cp850.size() != 1 || cp850[0] == '?') {
    return '?';
  }
  return Cp850ToCp1252(cp850[0]);
}

// Adds one byte to each string for every code point, which keeps characters and attributes
// aligned.
void AppendRun(const KindedRun& run, std::string& line, std::string& attributes) {
  for (const char32_t c : run.text.toUcs4()) { // UTF-32 code units
    line.push_back(StoredCharacter(c));
    attributes.push_back(AttributeOf(static_cast<TCharKind>(CarriedKind(run.kind, c))));
  }
}

} // namespace

KindedText KindedTextOf(const TTdMessageType& text) {
  KindedText result(kLinesPerText);
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    int position = 0;
    for (;;) {
      const TextRun run = text.GetRun(static_cast<int>(line), position);
      // An empty run marks the end of the line and is the only way out of this loop. A line
      // without runs stays in the result as an empty one.
      if (run.Run.empty()) {
        break;
      }
      result[line].push_back({FromStored(run.Run), run.Kind});
      position = run.NextPosition;
    }
  }
  return result;
}

std::optional<UndisplayableCharacter> FirstUndisplayable(const KindedText& text) {
  for (std::size_t line = 0; line < text.size(); ++line) {
    int column = 0;
    for (const KindedRun& run : text[line]) {
      // Runs of other kinds are not checked, but their length still counts towards the column
      // below.
      if (run.kind == ckNormal) {
        const std::vector<std::string> lines{run.text.toStdString()};
        const std::vector<UndisplayableCharacter> found = UndisplayableCharacters(lines);
        if (!found.empty()) {
          UndisplayableCharacter first = found.front();
          // The check saw this run alone as its whole text, so its position is moved to the run's
          // place: after a run of three digits, the column grows by 3.
          first.line = static_cast<int>(line);
          first.column += column;
          return first;
        }
      }
      column += static_cast<int>(run.text.toUcs4().size());
    }
  }
  return std::nullopt;
}

bool HoldsUnshowable(const KindedText& text) {
  return FirstUndisplayable(text).has_value();
}

TMessageRecord RecordFromKindedText(const KindedText& text, int lineWidth) {
  TMessageRecord record;
  for (std::size_t line = 0; line < kLinesPerText && line < text.size(); ++line) {
    for (const KindedRun& run : text[line]) {
      AppendRun(run, record.Lines[line], record.Attributes[line]);
    }
  }
  // A negative width would become a huge unsigned number; it counts as 0 and gives empty lines.
  const std::size_t width = lineWidth > 0 ? static_cast<std::size_t>(lineWidth) : 0;
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    record.Lines[line] = FitToWidth(static_cast<int>(width), record.Lines[line]);
    // Filler spaces are normal characters, so the record renders without damaged kinds.
    record.Attributes[line].resize(width, AttributeOf(ckNormal));
  }
  return record;
}

// The kind and the character have to match: "A" keeps ckVariable but becomes normal under
// ckTimeDate, and a lower-case "a" is normal under both.
int CarriedKind(int kind, char32_t c) {
  const bool digit = c >= '0' && c <= '9';
  if (kind == ckVariable && (digit || (c >= 'A' && c <= 'F') || c == '#')) {
    return ckVariable;
  }
  if (kind == ckTimeDate && (digit || c == '^')) {
    return ckTimeDate;
  }
  return ckNormal;
}

QString PlainLine(const KindedLine& line) {
  QString result;
  for (const KindedRun& run : line) {
    result += run.text;
  }
  return result;
}

} // namespace dz
