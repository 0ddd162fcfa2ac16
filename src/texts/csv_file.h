#pragma once

// The spreadsheet form of the texts as a file (see csv_texts.h for its layout).

#include "texts/csv_separator.h"

#include <cstddef>
#include <filesystem>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;
class UiServices;

// A full model's texts take a few kilobytes; anything far larger is not such a file, and
// is refused before it is read into memory.
inline constexpr std::size_t kMaxCsvFileBytes = std::size_t{4} * 1024 * 1024;

// Replaces `texts` by the file's contents. Bad input shows one message through `ui`
// naming the lines at fault, returns false and leaves `texts` as it was. `catalog` words the
// messages.
bool LoadCsvFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                 const NationalStringList& catalog);

// Writes every text of the product's range; a failure keeps the previous file, shows its
// message and returns false. `Modified` stays: the texts are not saved as their own file.
bool SaveCsvFile(const TTdAbstractTexts& texts, const std::filesystem::path& fileName,
                 UiServices& ui, const NationalStringList& catalog,
                 CsvSeparator separator = CsvSeparator::Comma);

} // namespace dz
