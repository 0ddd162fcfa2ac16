#pragma once

// Every command that reads or writes a file of texts picks its format by the file's
// extension: ".csv" (any letter case) is the spreadsheet form, anything else the text file.

#include "texts/csv_separator.h"

#include <filesystem>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;
class UiServices;

enum class TextsFileFormat { TextFile, Csv };

TextsFileFormat FormatOfFile(const std::filesystem::path& fileName);

// Load or save in the format of the file's name; both show their own failure message and
// return false, as the text file's functions do. `separator` is used by a spreadsheet file.
bool LoadTextsFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                   const NationalStringList& catalog);
bool SaveTextsFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                   const NationalStringList& catalog, CsvSeparator separator = CsvSeparator::Comma);

} // namespace dz
