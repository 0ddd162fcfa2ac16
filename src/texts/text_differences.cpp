#include "texts/text_differences.h"

#include "common/strings.h"

namespace dz {
namespace {

// A line without trailing spaces with the kinds of its characters, as the display shows
// it: two lines that differ only in spaces past their end look the same, and so do a normal
// "#" and a variable-kind one, which the file writes as "##" and the display is sent as the
// very byte of a normal "#".
struct ComparableLine {
  std::string characters;
  std::string kinds;
  bool operator==(const ComparableLine&) const = default;
};

ComparableLine Comparable(const TTdAbstractTexts& texts, int textIndex, int lineIndex) {
  const auto line = static_cast<std::size_t>(lineIndex);
  const TMessageRecord& message = texts.Items(textIndex).Message;
  ComparableLine comparable{TrimTrailingSpaces(message.Lines[line]), message.Attributes[line]};
  comparable.kinds.resize(comparable.characters.size(), AttributeOf(ckNormal));
  for (std::size_t i = 0; i < comparable.characters.size(); ++i) {
    if (comparable.characters[i] == '#' && comparable.kinds[i] == AttributeOf(ckVariable)) {
      comparable.kinds[i] = AttributeOf(ckNormal);
    }
  }
  return comparable;
}

void CompareLines(const TTdAbstractTexts& file, const TTdAbstractTexts& display, int textIndex,
                  std::vector<TextDifference>& differences) {
  for (int line = 0; line < static_cast<int>(kLinesPerText); ++line) {
    if (Comparable(file, textIndex, line) != Comparable(display, textIndex, line)) {
      differences.push_back({DifferenceSubject::Line, textIndex, line});
    }
  }
}

void CompareSwitches(const TTdAbstractTexts& file, const TTdAbstractTexts& display, int textIndex,
                     std::vector<TextDifference>& differences) {
  if (file.GetPrint(textIndex) != display.GetPrint(textIndex)) {
    differences.push_back({DifferenceSubject::Print, textIndex, 0});
  }
  if (file.GetAlarm(textIndex) != display.GetAlarm(textIndex)) {
    differences.push_back({DifferenceSubject::Alarm, textIndex, 0});
  }
}

} // namespace

std::string_view DifferenceKindName(DifferenceSubject subject) {
  switch (subject) {
  case DifferenceSubject::Product:
    return "product";
  case DifferenceSubject::Setup:
    return "setup";
  case DifferenceSubject::Line:
    return "line";
  case DifferenceSubject::Print:
    return "print";
  case DifferenceSubject::Alarm:
    return "alarm";
  }
  return "product";
}

std::vector<TextDifference> FindDifferences(const TTdAbstractTexts& file,
                                            const TTdAbstractTexts& display) {
  std::vector<TextDifference> differences;
  if (file.ProductIndex != display.ProductIndex) {
    differences.push_back({DifferenceSubject::Product, kNoText, 0});
  }
  for (const int position : kFileSetupPositions) {
    if (file.SetupValue(position) != display.SetupValue(position)) {
      differences.push_back({DifferenceSubject::Setup, kNoText, position});
    }
  }
  const int lastOnDisplay = ProductRecord(display.ProductIndex).MaxTextNumber;
  for (int textIndex = 0; textIndex < kMaxTexts; ++textIndex) {
    // The display holds no text past its model, so only characters there can differ.
    CompareLines(file, display, textIndex, differences);
    if (textIndex <= lastOnDisplay) {
      CompareSwitches(file, display, textIndex, differences);
    }
  }
  return differences;
}

} // namespace dz
