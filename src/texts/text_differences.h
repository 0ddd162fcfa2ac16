#pragma once

// Where a display's memory differs from a collection: what a commissioning engineer
// checks before trusting a display to hold what the file says. Both collections stay as
// they are; the display's side is a collection read from the display.

#include "texts/td_abstract_texts.h"

#include <string_view>
#include <vector>

namespace dz {

enum class DifferenceSubject {
  Product, // the model the file is made for is not the attached one
  Setup,   // a setup position that a text file holds
  Line,    // a line's characters or their kinds
  Print,   // the print switch
  Alarm,   // the alarm switch
};

inline constexpr int kNoText = -1;

// The subject's English name, as JSON and the transfer record give it: product, setup,
// line, print, alarm.
std::string_view DifferenceKindName(DifferenceSubject subject);

struct TextDifference {
  DifferenceSubject subject = DifferenceSubject::Product;
  int textIndex = kNoText; // the text it belongs to; kNoText for the product and the setup
  int detail = 0;          // the line index for a line, the 1-based position for the setup
  bool operator==(const TextDifference&) const = default;
};

// Every difference between `file` and `display`, product first, then the setup, then text
// by text (line 0, line 1, print, alarm). Texts up to the display model's highest number
// are compared in full; a text beyond it counts only when the file has characters in it,
// since the display cannot hold it at all.
std::vector<TextDifference> FindDifferences(const TTdAbstractTexts& file,
                                            const TTdAbstractTexts& display);

} // namespace dz
