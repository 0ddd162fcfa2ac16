#pragma once

// What a load of a text file changed of the file's texts while following the format's own
// rules: the texts stay as the rules place them, but the user hears of each change once,
// every way in refuses or asks before it makes them permanent (a save, a write to a
// display, a comparison), and a record of the transfer does not vouch for the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

// A place in the file: 1-based line and column (in characters).
struct FilePlace {
  int line = 0;
  int column = 0;
  bool operator==(const FilePlace&) const = default;
};

struct LoadChanges {
  std::vector<int> separatorsWithoutNumber; // the file's line numbers (1-based); group skipped
  std::vector<int> cutTexts;                // texts with a line wider than the model's
  std::vector<int> misplacedTexts;          // the file's numbers of texts placed elsewhere
  // The first line at which a separator stands where a text line belongs: a line is
  // missing or extra near it, and every text from there on is shifted.
  std::optional<int> shiftedNear;
  std::vector<FilePlace> loneMarks;    // a "#" or "^" that marks no digit and takes the next
  std::string unknownModel;            // the product line's name that no model has
  std::vector<int> lostCharacterLines; // UTF-8 lines with characters code page 850 lacks
  // Not a change of the texts: the file was UTF-8 and was read so; a save writes the
  // format's code page.
  bool readAsUtf8 = false;

  [[nodiscard]] bool Empty() const {
    return separatorsWithoutNumber.empty() && cutTexts.empty() && misplacedTexts.empty() &&
           !shiftedNear && loneMarks.empty() && unknownModel.empty() && lostCharacterLines.empty();
  }
  bool operator==(const LoadChanges&) const = default;
};

// The width a line in edit form takes on the display: each digit mark with its digit is one
// character, a mark that takes none is dropped, trailing spaces cost nothing.
[[nodiscard]] int EditLineWidth(std::string_view editLine);

// The 1-based columns of the marks in a line in edit form that mark no digit; a mark at the
// end takes the line break with it.
[[nodiscard]] std::vector<int> LoneMarkColumns(std::string_view editLine);

// One message leading with the cause (a shifted file) and naming each other kind of change
// with its first few places and their count; empty when nothing changed and the file was
// no UTF-8.
[[nodiscard]] std::string LoadChangesNote(const LoadChanges& changes, const TTdAbstractTexts& texts,
                                          const NationalStringList& catalog);

} // namespace dz
