/*
 * Turns what loading a file altered into a note for the user, and measures lines in edit form.
 * LoadChangesNote adds one line for each kind of change present, with the helpers above it
 * shortening long lists of places. EditLineWidth and LoneMarkColumns walk a line byte by byte and
 * share IsMarkedDigit, so both agree on which pairs form a digit.
 */
#include "texts/load_changes.h"

#include "language/national_strings.h"
#include "texts/product_catalog.h"
#include "texts/td_abstract_texts.h"
#include "texts/texts_not_carried.h"

#include <algorithm>
#include <span>

namespace dz {
namespace {

// Hexadecimal letters count only after "#" and only as capitals: "#A" is a digit, "#a" and "^A"
// are not. Any mark but "#" is treated as "^", so callers test for the two first.
bool IsMarkedDigit(char mark, char next) {
  const bool decimal = next >= '0' && next <= '9';
  return mark == '#' ? next == '#' || decimal || (next >= 'A' && next <= 'F')
                     : next == '^' || decimal;
}

// Each kind of change names its first few places and how many there are, so a note stays
// short whatever the file holds.
constexpr std::size_t kFirstFew = 5;

// Seven items give the first five, parted by commas, and a closing phrase that counts the other
// two.
template <typename Item, typename Name>
std::string FirstFew(std::span<const Item> items, const Name& name,
                     const NationalStringList& catalog) {
  std::string list;
  for (std::size_t i = 0; i < items.size() && i < kFirstFew; ++i) {
    list += (list.empty() ? "" : ", ") + name(items[i]);
  }
  if (items.size() > kFirstFew) {
    list += catalog.LookupFormat("sAndMore", {static_cast<long long>(items.size() - kFirstFew)});
  }
  return list;
}

// Line numbers of the file, not text numbers: plain decimals.
std::string LineList(const std::vector<int>& numbers, const NationalStringList& catalog) {
  return FirstFew(
      std::span{numbers}, [](int number) { return std::to_string(number); }, catalog);
}

// Taken by value because it is sorted here; unique drops only neighbouring duplicates, so the sort
// must come first. {7, 3, 7} names 3 and 7, and the count of further texts holds no repeats.
std::string TextList(std::vector<int> numbers, const NationalStringList& catalog) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return FirstFew(
      std::span<const int>{numbers},
      [](const int& number) {
        return TextNumberList(std::span<const int>{&number, 1});
      },
      catalog);
}

std::string PlaceList(const std::vector<FilePlace>& at, const NationalStringList& catalog) {
  return FirstFew(
      std::span{at},
      [&catalog](const FilePlace& place) {
        return catalog.LookupFormat("sFilePlace", {static_cast<long long>(place.line),
                                                   static_cast<long long>(place.column)});
      },
      catalog);
}

} // namespace

// Blanks at the end don't count, while blanks before a later character do: "A #1  " is 3 wide, the
// pair "#1" taking one place.
int EditLineWidth(std::string_view editLine) {
  int width = 0;
  int widthToLastMark = 0;
  for (std::size_t i = 0; i < editLine.size(); ++i) {
    const char c = editLine[i];
    if (c == '#' || c == '^') {
      const char next = i + 1 < editLine.size() ? editLine[++i] : '\0';
      if (IsMarkedDigit(c, next)) {
        widthToLastMark = ++width;
      }
      // A mark that forms no digit adds no width, and neither does the character after it, which
      // is already consumed: "A#xB" is 2 wide.
      continue;
    }
    ++width;
    if (c != ' ') {
      widthToLastMark = width;
    }
  }
  return widthToLastMark;
}

// Columns are 1-based and count both characters of a pair, unlike the width above: "A#1#x" gives
// 4.
std::vector<int> LoneMarkColumns(std::string_view editLine) {
  std::vector<int> columns;
  int column = 0;
  for (std::size_t i = 0; i < editLine.size(); ++i) {
    ++column;
    const char c = editLine[i];
    if (c != '#' && c != '^') {
      continue;
    }
    if (i + 1 < editLine.size() && IsMarkedDigit(c, editLine[i + 1])) {
      ++i;
      ++column;
    } else {
      // Only the mark is passed over, so the next character is looked at afresh: in "#^1" the "#"
      // is alone and "^1" still a pair.
      columns.push_back(column);
    }
  }
  return columns;
}

// Empty when nothing changed. `texts` must already hold the loaded result, as its product and line
// width are the ones named.
std::string LoadChangesNote(const LoadChanges& changes, const TTdAbstractTexts& texts,
                            const NationalStringList& catalog) {
  std::string note;
  const auto add = [&note](const std::string& line) { note += (note.empty() ? "" : "\n") + line; };
  if (changes.shiftedNear) {
    add(catalog.LookupFormat("sReaderShifted", {static_cast<long long>(*changes.shiftedNear)}));
  }
  if (!changes.unknownModel.empty()) {
    add(catalog.LookupFormat(
        "sReaderUnknownModel",
        {changes.unknownModel, std::string{ProductRecord(texts.ProductIndex).Name}}));
  }
  if (changes.readAsUtf8) {
    add(catalog.Lookup("sReaderUtf8"));
  }
  if (!changes.lostCharacterLines.empty()) {
    add(catalog.LookupFormat("sReaderLostCharacters",
                             {LineList(changes.lostCharacterLines, catalog)}));
  }
  if (!changes.loneMarks.empty()) {
    add(catalog.LookupFormat("sReaderLoneMarks", {PlaceList(changes.loneMarks, catalog)}));
  }
  if (!changes.separatorsWithoutNumber.empty()) {
    add(catalog.LookupFormat("sReaderNoNumber",
                             {LineList(changes.separatorsWithoutNumber, catalog)}));
  }
  if (!changes.cutTexts.empty()) {
    const TProductRecord& product = ProductRecord(texts.ProductIndex);
    add(catalog.LookupFormat("sReaderCutLines",
                             {TextList(changes.cutTexts, catalog),
                              static_cast<long long>(texts.LineWidth), std::string{product.Name}}));
  }
  if (!changes.misplacedTexts.empty()) {
    add(catalog.LookupFormat("sReaderOutOfOrder", {TextList(changes.misplacedTexts, catalog)}));
  }
  return note;
}

} // namespace dz
