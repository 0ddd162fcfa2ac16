/*
 * Scans a collection for content that a writer would leave out or change, and turns the text
 * numbers found into messages in the catalog's language. The product's last number splits the
 * work: one scan takes the texts above it, the other two the texts up to it, so a text out of
 * range is reported as left out and not for its characters too. Each scan returns ascending
 * numbers, which the number list relies on to join runs. The two note builders share the
 * out-of-range message and differ in what they add to it.
 */
#include "texts/texts_not_carried.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "texts/product_catalog.h"
#include "texts/td_abstract_texts.h"

namespace dz {
namespace {

int LastNumber(const TTdAbstractTexts& texts) {
  return ProductRecord(texts.ProductIndex).MaxTextNumber;
}

bool HoldsNormalCaret(const TMessageRecord& message) {
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    const std::string& characters = message.Lines[line];
    const std::string& attributes = message.Attributes[line];
    for (std::size_t i = 0; i < characters.size(); ++i) {
      // A character without an attribute counts as normal: in "A^" with a single attribute, the
      // caret at position 1 has none and is reported. A caret with another attribute is passed
      // over.
      if (characters[i] == '^' &&
          (i >= attributes.size() || attributes[i] == AttributeOf(ckNormal))) {
        return true;
      }
    }
  }
  return false;
}

bool HoldsQuestionMark(const TMessageRecord& message) {
  return message.Lines[0].find('?') != std::string::npos ||
         message.Lines[1].find('?') != std::string::npos;
}

} // namespace

std::vector<int> TextsBeyondModel(const TTdAbstractTexts& texts) {
  std::vector<int> numbers;
  for (int textIndex = LastNumber(texts) + 1; textIndex < kMaxTexts; ++textIndex) {
    const TMessageRecord& message = texts.Items(textIndex).Message;
    // Empty lines alone do not make a text unused: one with its print or alarm switch set would
    // lose that setting, so it is listed too.
    if (!message.Lines[0].empty() || !message.Lines[1].empty() || texts.GetPrint(textIndex) ||
        texts.GetAlarm(textIndex)) {
      numbers.push_back(textIndex);
    }
  }
  return numbers;
}

std::vector<int> TextsWithNormalCaret(const TTdAbstractTexts& texts) {
  std::vector<int> numbers;
  for (int textIndex = 0; textIndex <= LastNumber(texts); ++textIndex) {
    if (HoldsNormalCaret(texts.Items(textIndex).Message)) {
      numbers.push_back(textIndex);
    }
  }
  return numbers;
}

std::vector<int> TextsWithLostCharacters(const TTdAbstractTexts& texts) {
  std::vector<int> numbers;
  for (int textIndex = 0; textIndex <= LastNumber(texts); ++textIndex) {
    // The flag alone is not enough, since the text may have been edited after the read; once its
    // last "?" is gone, it drops out of the list.
    if (texts.LostCharacters.test(static_cast<std::size_t>(textIndex)) &&
        HoldsQuestionMark(texts.Items(textIndex).Message)) {
      numbers.push_back(textIndex);
    }
  }
  return numbers;
}

// Needs ascending numbers without repeats. For 3, 7, 8, 200, 201, 202 the result is "003, 007,
// 008, 200 to 202": a run of two is written as two numbers, and "to" starts at three. No numbers
// give an empty string.
std::string TextNumberList(std::span<const int> numbers) {
  std::string list;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t end = i + 1;
    while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1) {
      ++end;
    }
    list += (list.empty() ? "" : ", ") + ZeroPaddedNumber(numbers[i], 3);
    if (end - i > 2) {
      list += " to " + ZeroPaddedNumber(numbers[end - 1], 3);
    } else if (end - i == 2) {
      list += ", " + ZeroPaddedNumber(numbers[end - 1], 3);
    }
    // The loop header has no increment; this jump past the run moves it on, by at least one since
    // `end` starts at i + 1.
    i = end;
  }
  return list;
}

std::vector<std::string> LeftOutNotes(const TTdAbstractTexts& texts,
                                      const NationalStringList& catalog) {
  std::vector<std::string> notes;
  if (!texts.NotLoaded.empty()) {
    notes.push_back(catalog.LookupFormat("sTextsNotLoaded", {TextNumberList(texts.NotLoaded)}));
  }
  if (const std::vector<int> beyond = TextsBeyondModel(texts); !beyond.empty()) {
    const TProductRecord& product = ProductRecord(texts.ProductIndex);
    notes.push_back(
        catalog.LookupFormat("sTextsLeftOut", {TextNumberList(beyond), std::string{product.Name},
                                               product.MaxTextNumber}));
  }
  return notes;
}

std::vector<std::string> FileWriterNotes(const TTdAbstractTexts& texts,
                                         const NationalStringList& catalog) {
  std::vector<std::string> notes;
  if (const std::vector<int> beyond = TextsBeyondModel(texts); !beyond.empty()) {
    const TProductRecord& product = ProductRecord(texts.ProductIndex);
    notes.push_back(
        catalog.LookupFormat("sTextsLeftOut", {TextNumberList(beyond), std::string{product.Name},
                                               product.MaxTextNumber}));
  }
  if (const std::vector<int> carets = TextsWithNormalCaret(texts); !carets.empty()) {
    notes.push_back(catalog.LookupFormat("sCaretNotSaved", {TextNumberList(carets)}));
  }
  if (const std::vector<int> lost = TextsWithLostCharacters(texts); !lost.empty()) {
    notes.push_back(catalog.LookupFormat("sCharactersNotKept", {TextNumberList(lost)}));
  }
  return notes;
}

} // namespace dz
