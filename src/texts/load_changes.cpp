/*
 * Measures edit-form lines as the display would show them, and turns the changes recorded by a
 * load into one message for the user. EditLineWidth works on a single line alone. LoadChangesNote
 * reads the filled lists, adds one catalog line per non-empty list and joins the lines with
 * newlines.
 */
#include "texts/load_changes.h"

#include "language/national_strings.h"
#include "texts/product_catalog.h"
#include "texts/td_abstract_texts.h"
#include "texts/texts_not_carried.h"

#include <algorithm>

namespace dz {
namespace {

// After '#' a second '#', 0 to 9 or upper-case A to F counts; after '^' a second '^' or 0 to 9
// does.
bool IsMarkedDigit(char mark, char next) {
  const bool decimal = next >= '0' && next <= '9';
  return mark == '#' ? next == '#' || decimal || (next >= 'A' && next <= 'F')
                     : next == '^' || decimal;
}

// Line numbers of the file, not text numbers: plain decimals.
std::string NumberList(const std::vector<int>& numbers) {
  std::string list;
  for (const int number : numbers) {
    list += (list.empty() ? "" : ", ") + std::to_string(number);
  }
  return list;
}

} // namespace

int EditLineWidth(std::string_view editLine) {
  int width = 0;
  int widthToLastMark = 0;
  for (std::size_t i = 0; i < editLine.size(); ++i) {
    const char c = editLine[i];
    if (c == '#' || c == '^') {
      // The character after a mark is consumed whether valid or not, so "A#xB" is 2 wide; a mark
      // at the line's end reads '\0' and adds nothing.
      const char next = i + 1 < editLine.size() ? editLine[++i] : '\0';
      if (IsMarkedDigit(c, next)) {
        widthToLastMark = ++width;
      }
      continue;
    }
    ++width;
    // Spaces count only once something follows them: "A B  " gives 3.
    if (c != ' ') {
      widthToLastMark = width;
    }
  }
  return widthToLastMark;
}

std::string LoadChangesNote(const LoadChanges& changes, const TTdAbstractTexts& texts,
                            const NationalStringList& catalog) {
  std::string note;
  const auto add = [&note](const std::string& line) { note += (note.empty() ? "" : "\n") + line; };
  if (!changes.separatorsWithoutNumber.empty()) {
    add(catalog.LookupFormat("sReaderNoNumber", {NumberList(changes.separatorsWithoutNumber)}));
  }
  if (!changes.cutTexts.empty()) {
    const TProductRecord& product = ProductRecord(texts.ProductIndex);
    add(catalog.LookupFormat("sReaderCutLines",
                             {TextNumberList(changes.cutTexts),
                              static_cast<long long>(texts.LineWidth), std::string{product.Name}}));
  }
  if (!changes.misplacedTexts.empty()) {
    // Sorted in a copy, since unique drops only neighbouring duplicates: {7, 3, 7} becomes {3, 7}.
    std::vector<int> numbers = changes.misplacedTexts;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    add(catalog.LookupFormat("sReaderOutOfOrder", {TextNumberList(numbers)}));
  }
  return note;
}

} // namespace dz
