/*
 * Chooses between the spreadsheet form and the text file by the name's extension, so loading and
 * saving a name use the same format.
 */
#include "texts/texts_file_format.h"

#include "common/strings.h"
#include "texts/csv_file.h"
#include "texts/td_abstract_texts.h"

namespace dz {

TextsFileFormat FormatOfFile(const std::filesystem::path& fileName) {
  // Only the last extension counts: "list.Csv" gives ".CSV" and the spreadsheet form, while
  // "list.csv.bak" gives ".BAK" and the text file, as does a name without an extension.
  return UpperCaseAscii(fileName.extension().string()) == ".CSV" ? TextsFileFormat::Csv
                                                                 : TextsFileFormat::TextFile;
}

bool LoadTextsFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                   const NationalStringList& catalog) {
  return FormatOfFile(fileName) == TextsFileFormat::Csv ? LoadCsvFile(texts, fileName, ui, catalog)
                                                        : texts.LoadFromFile(fileName);
}

bool SaveTextsFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                   const NationalStringList& catalog, CsvSeparator separator) {
  return FormatOfFile(fileName) == TextsFileFormat::Csv
             ? SaveCsvFile(texts, fileName, ui, catalog, separator)
             : texts.SaveToFile(fileName);
}

} // namespace dz
