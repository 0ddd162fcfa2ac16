/*
 * Turns a plant file into a list of displays, or into one message that holds its faults. The bytes
 * pass the gates in order: opening, the size bound, the byte-order mark, the UTF-8 check and the
 * choice of separator. Parsed rows then go to a collector, whose first row settles which field
 * holds which column and whose later rows become displays. Faults gather in the collector instead
 * of ending the work at the first, and a single one leaves the caller with no displays.
 */
#include "texts/plant_file.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "common/utf8_check.h"
#include "texts/csv_faults.h"
#include "texts/csv_rows.h"
#include "texts/csv_separator.h"
#include "texts/product_catalog.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <system_error>

namespace dz {

namespace {

constexpr std::size_t kMaxFaultsListed = 20;
constexpr std::uintmax_t kMaxPlantBytes = 4U
                                          << 20U; // thousands of displays; never a memory's worth
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The values index both kNames and m_at, so their order must match the names; kColumns stays last
// because it is the count.
enum Column : std::size_t { kDisplay, kPort, kTexts, kModel, kColumns };
constexpr std::array<std::string_view, kColumns> kNames{"DISPLAY", "PORT", "TEXTS", "MODEL"};

std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string{s.substr(first, s.find_last_not_of(" \t") - first + 1)};
}

// The catalog's model of `name`, compared as the catalog compares names.
std::optional<std::uint8_t> ModelNamed(std::string_view name) {
  // Both sides lose spaces and letter case, so "vek-72p/n" finds row 14, "VEK-72P /N". An unknown
  // name gives nothing, where FindProduct would give its fallback model, so that a mistyped name
  // becomes a fault.
  const std::string wanted = RemoveSpaces(UpperCaseAscii(name));
  for (std::size_t i = 0; i < ProductTable.size(); ++i) {
    if (!ProductTable[i].Name.empty() &&
        RemoveSpaces(UpperCaseAscii(ProductTable[i].Name)) == wanted) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return std::nullopt;
}

// Collects displays and faults over one reading. Rows must come in file order, since the first is
// taken as the header, and Displays moves the list out, so it is for one call at the end.
class PlantRows {
public:
  explicit PlantRows(const std::filesystem::path& folder)
      : m_folder(folder), m_faults(kMaxFaultsListed) {}

  bool Row(int line, std::span<const std::string> fields) {
    if (!m_header) {
      return Header(line, fields);
    }
    const auto cell = [&](Column column) {
      // A column the header does not name, or a row shorter than the header, reads as an empty
      // cell and never past the end of the fields.
      const std::optional<std::size_t> at = m_at[column];
      return at && *at < fields.size() ? Trimmed(fields[*at]) : std::string{};
    };
    PlantDisplay display{.name = cell(kDisplay),
                         .port = cell(kPort),
                         .texts = cell(kTexts),
                         .model = std::nullopt,
                         .line = line};
    // A row of blank cells is passed over before the checks below can fault it.
    if (std::ranges::all_of(fields, [](const std::string& f) { return Trimmed(f).empty(); })) {
      return true;
    }
    for (const Column column : {kDisplay, kPort, kTexts}) {
      if (cell(column).empty()) {
        Fault(line, "the " + Capitalised(column) + " cell is empty");
      }
    }
    // Names are compared in upper case, so Press and PRESS clash. An empty name already has its
    // fault and must not count as a duplicate too.
    if (!display.name.empty() && !m_names.insert(UpperCaseAscii(display.name)).second) {
      Fault(line, "the display " + display.name + " is named twice");
    }
    if (const std::string model = cell(kModel); !model.empty()) {
      display.model = ModelNamed(model);
      if (!display.model) {
        Fault(line, model + " is no model of the catalog");
      }
    }
    // An empty cell stays empty; joined to the folder it would name the folder itself.
    if (!display.texts.empty() && display.texts.is_relative()) {
      display.texts = m_folder / display.texts;
    }
    m_displays.push_back(std::move(display));
    return true;
  }

  void Fault(int line, std::string message) {
    m_faults.Add(line, [&] { return "Line " + std::to_string(line) + ": " + message + "."; });
  }
  [[nodiscard]] const CsvFaults& Faults() const { return m_faults; }
  [[nodiscard]] bool HasHeader() const { return m_header; }
  std::vector<PlantDisplay> Displays() { return std::move(m_displays); }

private:
  static std::string Capitalised(Column column) {
    std::string name{kNames[column]};
    std::transform(name.begin() + 1, name.end(), name.begin() + 1,
                   [](char c) { return static_cast<char>(c - 'A' + 'a'); });
    return name;
  }

  bool Header(int line, std::span<const std::string> fields) {
    // Set even when the names below are faulty, so that the next row is read as data and not as a
    // second header.
    m_header = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string name = UpperCaseAscii(Trimmed(fields[i]));
      const auto* known = std::ranges::find(kNames, name);
      if (known == kNames.end()) {
        Fault(line, "the column " + Trimmed(fields[i]) + " is none of Display, Port, Texts, Model");
        continue;
      }
      const auto column = static_cast<std::size_t>(known - kNames.begin());
      if (m_at[column]) {
        Fault(line, "the column " + Capitalised(static_cast<Column>(column)) + " is named twice");
      }
      m_at[column] = i;
    }
    for (const Column column : {kDisplay, kPort, kTexts}) {
      if (!m_at[column]) {
        Fault(line, "the header names no " + Capitalised(column) + " column");
      }
    }
    return true;
  }

  std::filesystem::path m_folder;
  CsvFaults m_faults;
  bool m_header = false;
  std::array<std::optional<std::size_t>, kColumns> m_at{};
  std::set<std::string> m_names;
  std::vector<PlantDisplay> m_displays;
};

} // namespace

PlantReading ReadPlantFile(const std::filesystem::path& file, const NationalStringList& catalog) {
  std::ifstream in{file, std::ios::binary};
  if (!in) {
    return {.displays = {},
            .failure = "the plant " + QuotedPath(file) +
                       " could not be opened: " + std::generic_category().message(errno)};
  }
  // Read to one byte past the bound, so a larger file is told and never held whole.
  std::string bytes(kMaxPlantBytes + 1, '\0');
  // A read that ends early sets the stream's fail state, so the length comes from gcount. A file
  // of 4194304 bytes passes; one byte more fills the buffer and is refused.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kMaxPlantBytes) {
    return {.displays = {}, .failure = "the plant " + QuotedPath(file) + " is too large for one"};
  }
  std::string_view view{bytes};
  if (view.starts_with(kByteOrderMark)) {
    view.remove_prefix(kByteOrderMark.size());
  }
  if (FirstInvalidUtf8(view)) {
    return {.displays = {}, .failure = "the plant " + QuotedPath(file) + " is not UTF-8 text"};
  }
  std::error_code error;
  // Made absolute first, because a bare plant.csv has no parent folder to join the Texts paths to.
  PlantRows rows{std::filesystem::absolute(file, error).parent_path()};
  const char separator = SeparatorCharacter(SeparatorOfHeader(view));
  if (const std::optional<CsvSyntaxError> syntax =
          ReadCsvRows(view, separator, [&](int line, std::span<const std::string> fields) {
            return rows.Row(line, fields);
          })) {
    rows.Fault(syntax->line, syntax->kind == CsvSyntaxError::Kind::UnclosedQuote
                                 ? "a quote that opens a field is never closed"
                                 : "a quote stands inside a field");
  }
  // An empty file brings no row, so the header checks never run and the fault must be added here.
  if (!rows.HasHeader()) {
    rows.Fault(1, "the plant names no columns: Display, Port, Texts and optionally Model");
  }
  // One faulty row withholds the good ones as well.
  if (!rows.Faults().Empty()) {
    return {.displays = {}, .failure = rows.Faults().Message(catalog)};
  }
  PlantReading reading{.displays = rows.Displays(), .failure = {}};
  if (reading.displays.empty()) {
    reading.failure = "the plant " + QuotedPath(file) + " lists no display";
  }
  return reading;
}

} // namespace dz
