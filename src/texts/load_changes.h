#pragma once

// What a load of a text file changed of the file's texts while following the format's own
// rules: the texts stay as the rules place them, but the user hears of each change once,
// and a save over the file asks first, since it would make the change permanent.

#include <string>
#include <string_view>
#include <vector>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

struct LoadChanges {
  std::vector<int> separatorsWithoutNumber; // the file's line numbers (1-based); group skipped
  std::vector<int> cutTexts;                // texts with a line wider than the model's
  std::vector<int> misplacedTexts;          // the file's numbers of texts placed elsewhere

  [[nodiscard]] bool Empty() const {
    return separatorsWithoutNumber.empty() && cutTexts.empty() && misplacedTexts.empty();
  }
  bool operator==(const LoadChanges&) const = default;
};

// The width a line in edit form takes on the display: each digit mark with its digit is one
// character, a mark that takes none is dropped, trailing spaces cost nothing.
[[nodiscard]] int EditLineWidth(std::string_view editLine);

// One message naming each change, empty when nothing changed.
[[nodiscard]] std::string LoadChangesNote(const LoadChanges& changes, const TTdAbstractTexts& texts,
                                          const NationalStringList& catalog);

} // namespace dz
