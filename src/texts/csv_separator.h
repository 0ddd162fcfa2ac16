#pragma once

// The character between a spreadsheet file's cells. Spreadsheets set to a language whose
// decimal mark is a comma save ";" (German, French, Spanish), some save tabs; the export
// writes commas unless the user chose otherwise, the import takes whichever the header uses.

#include <optional>
#include <string_view>

namespace dz {

enum class CsvSeparator { Comma, Semicolon, Tab };

char SeparatorCharacter(CsvSeparator separator);

// The names the settings store and the command line use: "comma", "semicolon", "tab".
std::string_view SeparatorName(CsvSeparator separator);
std::optional<CsvSeparator> SeparatorNamed(std::string_view name);

// The separator of the header line that starts `bytes` (without a byte-order mark): the
// one of the three that stands outside quotes most often there, a comma when none does.
CsvSeparator SeparatorOfHeader(std::string_view bytes);

// The separator the settings store names for exports, a comma when it names none or cannot
// be read. Only reads the store, as the command-line tool must not change it.
CsvSeparator SavedCsvSeparator();

} // namespace dz
