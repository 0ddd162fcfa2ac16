#pragma once

// One stored text: two lines in the stored form (code page 1252) with one attribute byte
// per character, 128 + the character's kind.

#include <array>
#include <string>

namespace dz {

inline constexpr std::size_t kLinesPerText = 2;
inline constexpr std::size_t kMaxLineLength = 255;

enum TCharKind : int {
  ckNormal = 1,   // shown as it is
  ckVariable = 2, // a digit 0-9 or A-F filled in by the equipment that drives the display
  ckTimeDate = 3, // a digit 0-9 filled from the display's clock
};

constexpr char AttributeOf(TCharKind kind) {
  return static_cast<char>(128 + kind);
}

struct TMessageRecord {
  std::array<std::string, kLinesPerText> Lines;
  std::array<std::string, kLinesPerText> Attributes; // as long as the line of the same index

  bool operator==(const TMessageRecord&) const = default;
};

// A stretch of characters of one kind, as the editing box colours them.
struct TextRun {
  TCharKind Kind = ckNormal;
  std::string Run;
  int NextPosition = 1; // 1-based position of the first character after the run
};

class TTdMessageType {
public:
  TMessageRecord Message;

  // The run of line `lineIndex` that starts at the 1-based `position` (0 counts as 1).
  // Past the end of the line the run is empty and of kind ckNormal. A damaged attribute
  // byte gives a kind outside ckNormal..ckTimeDate, which callers show as normal.
  [[nodiscard]] TextRun GetRun(int lineIndex, int position) const;

  void Clear();
};

} // namespace dz
