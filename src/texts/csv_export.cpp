/*
 * Builds the whole spreadsheet in memory: a byte order mark, a header row, one row per setting,
 * then one row per text number. The product decides whether the alarm and print columns exist, and
 * the text rows test the same two flags, so cells stay under their headings. Text lines go from
 * code page 850 to UTF-8 before CsvField prepares them for the chosen separator.
 */
#include "common/strings.h"
#include "platform/code_pages.h"
#include "texts/csv_layout.h"
#include "texts/csv_rows.h"
#include "texts/csv_texts.h"
#include "texts/product_catalog.h"

#include <initializer_list>
#include <utility>

namespace dz {
namespace {

// Separators go between fields only, so a row of two fields holds one separator.
void AppendRow(std::string& csv, std::initializer_list<std::string_view> fields, char separator) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) {
      csv += separator;
    }
    csv += CsvField(field, separator);
    first = false;
  }
  csv += csv::kRowEnd;
}

// A setting as the import reads it back; a value the setup may not hold is left empty,
// which the import reads as "keep the default".
std::string SettingValue(const TTdAbstractTexts& texts, std::size_t setting) {
  if (setting == csv::kProduct) {
    return std::string{ProductRecord(texts.ProductIndex).Name};
  }
  const char value = texts.SetupValue(csv::kSetupPositions[setting]);
  // The font's stored value differs from its written form; the import turns this name back into
  // the value and refuses the bare value.
  if (setting == csv::kFont && value == csv::kFontTenValue) {
    return std::string{csv::kFontTenName};
  }
  return csv::kSetupAllowed[setting].find(value) == std::string_view::npos ? std::string{}
                                                                           : std::string(1, value);
}

std::string_view Switch(bool on) {
  return on ? csv::kOn : csv::kOff;
}

} // namespace

std::string TextsToCsv(const TTdAbstractTexts& texts, CsvSeparator separatorChoice) {
  const char separator = SeparatorCharacter(separatorChoice);
  const TProductRecord& product = ProductRecord(texts.ProductIndex);
  std::string csv{csv::kByteOrderMark};
  std::string header = std::string{csv::kColumnNames[csv::kText]} + separator +
                       std::string{csv::kColumnNames[csv::kLine1]} + separator +
                       std::string{csv::kColumnNames[csv::kLine2]};
  // Alarm before print: the text rows below append their cells in this same order.
  for (const auto& [column, present] :
       {std::pair{csv::kAlarm, product.HasAlarm}, std::pair{csv::kPrint, product.HasPrint}}) {
    if (present) {
      (header += separator) += csv::kColumnNames[column];
    }
  }
  (csv += header) += csv::kRowEnd;
  for (std::size_t setting = 0; setting < csv::kSettingCount; ++setting) {
    AppendRow(csv, {csv::kSettingNames[setting], SettingValue(texts, setting)}, separator);
  }
  // Numbers run from 0 up to and including MaxTextNumber, so a maximum of 99 would give 100 rows.
  for (int textIndex = 0; textIndex <= product.MaxTextNumber; ++textIndex) {
    csv += std::to_string(textIndex);
    for (int line = 0; line < static_cast<int>(kLinesPerText); ++line) {
      csv += separator;
      csv += CsvField(Cp850ToUtf8(texts.GetEditLine(textIndex, line)), separator);
    }
    if (product.HasAlarm) {
      (csv += separator) += Switch(texts.GetAlarm(textIndex));
    }
    if (product.HasPrint) {
      (csv += separator) += Switch(texts.GetPrint(textIndex));
    }
    csv += csv::kRowEnd;
  }
  return csv;
}

} // namespace dz
