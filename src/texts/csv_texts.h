#pragma once

// The collection as a spreadsheet opens it without asking: UTF-8 with a byte-order mark,
// comma-separated (or semicolon or tab, as chosen), CR LF line ends. The first row names the
// columns ("Text", "Line 1", "Line 2", and "Alarm" and "Print" where the model has those switches);
// rows naming a setting ("Product", "Font", "Light level", "Key feedback", "Text feedback") carry
// its value in the "Line 1" column; then one row per text number of the model, its lines in edit
// form ("#1" a variable digit, "^0" a time/date digit) and its switches as 1 or 0. The import finds
// the columns by their names, so a spreadsheet may reorder them, and the separator by the header
// line.

#include "texts/csv_separator.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

std::string TextsToCsv(const TTdAbstractTexts& texts, CsvSeparator separator = CsvSeparator::Comma);

// At most this many faults are listed in one refusal; the rest are only counted.
inline constexpr std::size_t kMaxCsvFaultsListed = 10;

// Replaces `texts` by the contents of `bytes`. On bad input returns one message (UTF-8,
// worded by `catalog`) that lists the faults in file order, each naming its line, and
// leaves `texts` as it was.
std::optional<std::string> CsvToTexts(std::string_view bytes, TTdAbstractTexts& texts,
                                      const NationalStringList& catalog);

} // namespace dz
