#pragma once

// The words of a difference between a file's collection and a display's, in the
// catalog's language (UTF-8), shared by the window's differences list and the
// command-line tool's report.

#include "texts/text_differences.h"

#include <string>

namespace dz {

class NationalStringList;

// What differs: "Line 1", "Alarm switch", "Product", "Setup: font", ...
std::string DifferenceSubjectText(const TextDifference& difference,
                                  const NationalStringList& catalog);

// One side's version of what differs: a line in edit form, a model name, a setup
// character, or on / off for a switch.
std::string DifferenceValueText(const TTdAbstractTexts& side, const TextDifference& difference,
                                const NationalStringList& catalog);

// One line of a report: the three-digit text number where one applies, what differs, and
// the file's and the display's version, each quoted.
std::string DifferenceReportLine(const TTdAbstractTexts& file, const TTdAbstractTexts& display,
                                 const TextDifference& difference,
                                 const NationalStringList& catalog);

} // namespace dz
