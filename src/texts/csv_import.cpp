/*
 * Reads a spreadsheet's CSV bytes into the texts, all or nothing: the model is touched only when
 * the whole file has proved free of faults. The bytes are checked as UTF-8 and split into rows;
 * the first row fixes which column means what, and later rows are sorted into settings and
 * numbered texts held in the importer. Faults are collected on the way instead of ending the
 * import at the first one. Checks that depend on the product wait until the last row, as its
 * setting may stand anywhere below the header.
 */
#include "common/quoted_input.h"
#include "common/strings.h"
#include "common/utf8_check.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "texts/csv_faults.h"
#include "texts/csv_layout.h"
#include "texts/csv_rows.h"
#include "texts/csv_texts.h"
#include "texts/display_characters.h"
#include "texts/product_catalog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace dz {
namespace {

using Failure = std::optional<std::string>;

// Strips spaces and tabs only; a line break inside a quoted cell stays and counts as content.
std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string{s.substr(first, s.find_last_not_of(" \t") - first + 1)};
}

bool SameName(std::string_view a, std::string_view b) {
  // Only the first argument, the user's spelling, is trimmed; the second comes from a fixed table
  // and must carry no outer blanks. Case is ignored for ASCII letters alone.
  return UpperCaseAscii(Trimmed(a)) == UpperCaseAscii(b);
}

template <std::size_t N>
std::optional<std::size_t> IndexOfName(const std::array<std::string_view, N>& names,
                                       std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (SameName(name, names[i])) {
      return i;
    }
  }
  return std::nullopt;
}

bool IsHexDigit(char c) {
  // Capitals only: "#A" is a mark, "#a" is not.
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The characters a line in edit form (code page 850) takes on the display: an escape and
// its digit are one, an escape before anything else drops both, as the collection reads it.
std::size_t DisplayWidth(std::string_view edit) {
  // Trailing spaces take no width. For a line of nothing but spaces the search gives npos, and
  // npos + 1 wraps to 0, which leaves an empty line of width 0.
  edit = edit.substr(0, edit.find_last_not_of(' ') + 1);
  std::size_t width = 0;
  for (std::size_t i = 0; i < edit.size(); ++i) {
    const char c = edit[i];
    if ((c == '#' || c == '^') && i + 1 < edit.size()) {
      const char next = edit[++i];
      const bool valid =
          c == '#' ? next == '#' || IsHexDigit(next) : next == '^' || (next >= '0' && next <= '9');
      // In "A#41" the A counts one, "#4" one and the "1" one, so the width is 3 although the line
      // has four bytes.
      width += valid ? 1 : 0;
    } else if (c != '#' && c != '^') {
      ++width;
    }
  }
  return width;
}

// Why a cell cannot be taken as it stands: the message's key and the characters at fault.
struct CellFault {
  // A view that owns nothing: it must point at a string literal, as in EditLine, or at something
  // else that outlives the fault.
  std::string_view key;
  std::string characters;
};

// The length of the UTF-8 sequence a lead byte begins; the file was checked to be UTF-8.
std::size_t SequenceLength(char lead) {
  // A plain char may be signed, and a lead byte such as 0xC3 would then compare as negative and
  // count as one byte long.
  const auto byte = static_cast<unsigned char>(lead);
  constexpr unsigned char kTwo = 0xC0;
  constexpr unsigned char kThree = 0xE0;
  constexpr unsigned char kFour = 0xF0;
  return byte >= kFour ? 4 : byte >= kThree ? 3 : byte >= kTwo ? 2 : 1;
}

// The same rule as in DisplayWidth. The two must change together, or the width check would count
// marks differently from those accepted here.
bool IsDigitMark(char mark, char next) {
  return mark == '#' ? next == '#' || IsHexDigit(next)
                     : next == '^' || (next >= '0' && next <= '9');
}

// A cell's line in edit form (code page 850), or why it cannot be one: a line break, a
// character the texts cannot keep (they are stored in code page 1252 and shown in code page
// 850, so both must have it), or a "#" or "^" that marks no digit and would take the next
// character with it or be dropped.
std::variant<std::string, CellFault> EditLine(std::string_view utf8) {
  std::string edit;
  for (std::size_t i = 0; i < utf8.size();) {
    // Steps by whole UTF-8 characters, so a fault can show the complete character and the
    // conversion never sees half of one.
    const std::string_view character = utf8.substr(i, SequenceLength(utf8[i]));
    i += character.size();
    if (character == "\r" || character == "\n") {
      // The break is shown as a visible backslash and n, since a real one would split the message.
      return CellFault{"sCsvBadCharacter", "\\n"};
    }
    // The "^" of a time/date digit is a mark here; the marks are checked below.
    if (character != "^" && WhyUndisplayable(character)) {
      return CellFault{"sCsvBadCharacter", std::string{character}};
    }
    const char c = character.front();
    if (c == '#' || c == '^') {
      if (i == utf8.size()) {
        return CellFault{"sCsvLoneMark", std::string{character}};
      }
      const std::string_view next = utf8.substr(i, SequenceLength(utf8[i]));
      // A character of several bytes cannot be a digit, and its first byte alone must not be
      // tested. "#4" passes; "#x" is refused and quoted with both characters.
      if (next.size() != 1 || !IsDigitMark(c, next.front())) {
        return CellFault{"sCsvBadMark", std::string{character}.append(next)};
      }
      // Mark and digit both stay in the edit form, so "##" remains two characters here and is one
      // only on the display.
      edit += c;
      edit += next.front();
      // The character after the mark is known to be one byte long, so a single step passes it.
      ++i;
      continue;
    }
    edit += Utf8ToCp850(character);
  }
  return edit;
}

struct TextRow {
  // Kept so that Finish can name the row when the text turns out not to fit the product.
  int line = 0;
  std::array<std::string, kLinesPerText> lines; // edit form, code page 850
  bool alarm = false;
  bool print = false;
};

struct SettingRow {
  int line = 0;
  std::string value;
};

// Serves one import. Rows go in through OnRow in file order, then either Finish or AddSyntaxFault
// closes the reading, and Apply may follow only when Refusal gives nothing.
class CsvImporter {
public:
  explicit CsvImporter(const NationalStringList& catalog)
      : m_catalog(catalog), m_faults(kMaxCsvFaultsListed) {}

  // Reads one row; false once the header was refused, as no later row can be understood.
  bool OnRow(int line, std::span<const std::string> fields) {
    // An accepted header is never empty, so a filled m_columns marks that the header has been
    // read.
    if (!m_columns.empty()) {
      ReadRow(line, fields);
      return true;
    }
    if (!ReadHeader(fields)) {
      AddHeaderFault(line);
      return false;
    }
    return true;
  }

  void AddSyntaxFault(const CsvSyntaxError& error);

  // The faults only the whole file shows: no header, and texts that do not fit the model
  // that the file may name after them.
  void Finish() {
    if (m_columns.empty()) {
      if (m_faults.Empty()) {
        AddHeaderFault(1);
      }
      return;
    }
    const TProductRecord& product = ProductRecord(m_product);
    for (std::size_t number = 0; number < m_texts.size(); ++number) {
      const std::optional<TextRow>& text = m_texts[number];
      if (!text) {
        continue;
      }
      if (static_cast<int>(number) > product.MaxTextNumber) {
        AddBadNumber(text->line, std::to_string(number));
        // One fault is enough for a number the product lacks; its line widths are not looked at.
        continue;
      }
      for (std::size_t line = 0; line < kLinesPerText; ++line) {
        // Measured on the display, not in bytes, so marks do not make a line count as too long. A
        // line exactly as wide as LineWidth fits.
        if (DisplayWidth(text->lines[line]) > static_cast<std::size_t>(product.LineWidth)) {
          Add(text->line, [&] {
            return m_catalog.LookupFormat("sCsvLineTooLong",
                                          {text->line, static_cast<long long>(line + 1),
                                           static_cast<long long>(number), product.LineWidth,
                                           std::string{product.Name}});
          });
        }
      }
    }
  }

  [[nodiscard]] Failure Refusal() const {
    return m_faults.Empty() ? Failure{} : Failure{m_faults.Message(m_catalog)};
  }

  void Apply(TTdAbstractTexts& texts) const {
    texts.Clear();
    texts.SetProduct(m_product);
    for (std::size_t setting = csv::kFont; setting < csv::kSettingCount; ++setting) {
      // A setting that the file omits or leaves blank has no value here and keeps what Clear and
      // SetProduct gave it.
      if (m_setup[setting]) {
        texts.SetSetupValue(csv::kSetupPositions[setting], *m_setup[setting]);
      }
    }
    for (int number = 0; number <= ProductRecord(m_product).MaxTextNumber; ++number) {
      const std::optional<TextRow>& text = m_texts[static_cast<std::size_t>(number)];
      // AddText is given no number, so the loop adds one text for every number from 0, in order.
      // If a file holds only text 2, numbers 0 and 1 are added first as "\r", two empty lines.
      texts.AddText(text ? text->lines[0] + '\r' + text->lines[1] : std::string{"\r"});
      texts.SetAlarm(number, text && text->alarm);
      texts.SetPrint(number, text && text->print);
    }
  }

private:
  // The callbacks capture locals by reference, so they may only run during this call; CsvFaults
  // keeps the finished string, not the callback.
  void Add(int line, const std::function<std::string()>& message) { m_faults.Add(line, message); }

  void AddHeaderFault(int line) {
    Add(line, [&] { return m_catalog.LookupFormat("sCsvHeader", {line}); });
  }

  void AddBadNumber(int line, const std::string& value) {
    Add(line, [&] {
      const TProductRecord& product = ProductRecord(m_product);
      return m_catalog.LookupFormat(
          "sCsvBadTextNumber",
          {line, QuotedInput(value), std::string{product.Name}, product.MaxTextNumber});
    });
  }

  void AddBadValue(int line, std::string_view value, std::string_view name) {
    Add(line, [&] {
      return m_catalog.LookupFormat("sCsvBadValue", {line, QuotedInput(value), std::string{name}});
    });
  }

  bool ReadHeader(std::span<const std::string> names) {
    std::vector<std::optional<std::size_t>> columns;
    std::array<bool, csv::kColumnCount> seen{};
    for (const std::string& name : names) {
      if (Trimmed(name).empty()) {
        // An unnamed column keeps its place as an empty entry; dropping it would shift the later
        // names onto the wrong cells.
        columns.emplace_back();
        continue;
      }
      const auto column = IndexOfName(csv::kColumnNames, name);
      if (!column || seen[*column]) {
        // An unknown name and a repeated one both refuse the header, since the cells below could
        // not be assigned with certainty.
        return false;
      }
      seen[*column] = true;
      columns.push_back(column);
    }
    // Alarm and print columns may be missing and then read as empty cells. The required columns
    // also guarantee a named entry, so the trimming loop below stops before the vector runs empty.
    if (!seen[csv::kText] || !seen[csv::kLine1] || !seen[csv::kLine2]) {
      return false;
    }
    // Unnamed columns past the last named one are padding that spreadsheets add.
    while (!columns.back()) {
      columns.pop_back();
    }
    m_columns = std::move(columns);
    return true;
  }

  [[nodiscard]] std::string Cell(std::span<const std::string> fields, std::size_t column) const {
    // Bounded by both lengths: a row may be shorter than the header, and its missing cells read as
    // empty, just like a column the header does not name.
    for (std::size_t i = 0; i < m_columns.size() && i < fields.size(); ++i) {
      if (m_columns[i] == column) {
        return fields[i];
      }
    }
    return {};
  }

  void ReadRow(int line, std::span<const std::string> fields) {
    const bool empty = std::all_of(fields.begin(), fields.end(),
                                   [](const std::string& f) { return Trimmed(f).empty(); });
    if (empty) {
      // Rows of blanks or bare separators are skipped without a fault.
      return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const bool named = i < m_columns.size() && m_columns[i];
      // Catches an unquoted separator inside a text: under three columns, the row 5,Hello, you,Bye
      // has four cells, and "Bye" falls outside the named ones.
      if (!named && !Trimmed(fields[i]).empty()) {
        Add(line, [&] { return m_catalog.LookupFormat("sCsvTooManyColumns", {line}); });
        return;
      }
    }
    const std::string key = Trimmed(Cell(fields, csv::kText));
    // Settings and texts share the first key column, so the setting names are tried before the key
    // is read as a number. A setting's value stands in the column of the first text line.
    if (const auto setting = IndexOfName(csv::kSettingNames, key)) {
      ReadSetting(line, *setting, Trimmed(Cell(fields, csv::kLine1)));
      return;
    }
    ReadText(line, key, fields);
  }

  void ReadSetting(int line, std::size_t setting, const std::string& value) {
    if (m_settingLines[setting] != 0) {
      Add(line, [&] {
        return m_catalog.LookupFormat("sCsvSettingTwice",
                                      {line, std::string{csv::kSettingNames[setting]}});
      });
      return;
    }
    // Noted before the value is checked, so a second row for the same setting counts as a repeat
    // even when the first was refused. 0 means not met yet.
    m_settingLines[setting] = line;
    if (setting == csv::kProduct) {
      const std::uint8_t product = FindProduct(value);
      // FindProduct returns an index with no sign of failure, so the name at that index is
      // compared with the input. Spaces and the input's case do not matter; the catalog's names
      // are not converted and must be in capitals.
      if (value.empty() ||
          UpperCaseAscii(RemoveSpaces(value)) != RemoveSpaces(ProductRecord(product).Name)) {
        AddBadValue(line, value, csv::kSettingNames[setting]);
        return;
      }
      m_product = product;
      return;
    }
    if (value.empty()) {
      return; // the default stays
    }
    if (setting == csv::kFont && value == csv::kFontTenName) {
      // The font stored as a special character is written in the file by its name; the raw
      // character itself is refused below.
      m_setup[setting] = csv::kFontTenValue;
      return;
    }
    // The length is tested first, so value[0] is read only when it exists.
    if (value.size() != 1 || csv::kSetupAllowed[setting].find(value[0]) == std::string_view::npos ||
        (setting == csv::kFont && value[0] == csv::kFontTenValue)) {
      AddBadValue(line, value, csv::kSettingNames[setting]);
      return;
    }
    m_setup[setting] = value[0];
  }

  bool ReadSwitch(int line, std::span<const std::string> fields, std::size_t column, bool& on) {
    const std::string value = Trimmed(Cell(fields, column));
    if (value.empty() || value == csv::kOff || value == csv::kOn) {
      // An empty cell means off. On a bad value the switch is left untouched and the row is not
      // stored.
      on = value == csv::kOn;
      return true;
    }
    AddBadValue(line, value, csv::kColumnNames[column]);
    return false;
  }

  // Every cell of the row is checked, so that one import names all of its faults.
  void ReadText(int line, const std::string& key, std::span<const std::string> fields) {
    // At most three digits keep stoi from overflowing or throwing. "007" gives 7, while "12a" and
    // "1234" give kMaxTexts, which the next test refuses.
    const bool digits =
        !key.empty() && key.size() <= 3 &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int number = digits ? std::stoi(key) : kMaxTexts;
    if (number >= kMaxTexts) {
      AddBadNumber(line, key);
      return;
    }
    std::optional<TextRow>& text = m_texts[static_cast<std::size_t>(number)];
    // Only a row free of faults is stored, so a repeat is reported against an accepted row. "7"
    // and "007" are the same text.
    if (text) {
      Add(line, [&] { return m_catalog.LookupFormat("sCsvTextTwice", {line, number}); });
      return;
    }
    TextRow row;
    row.line = line;
    bool ok = true;
    for (std::size_t i = 0; i < kLinesPerText; ++i) {
      // The cell is not trimmed, since leading spaces belong to the text. The second line's column
      // must directly follow the first's in the column numbering.
      auto edit = EditLine(Cell(fields, csv::kLine1 + i));
      if (const CellFault* fault = std::get_if<CellFault>(&edit)) {
        Add(line, [&] {
          return m_catalog.LookupFormat(
              fault->key,
              {line, std::string{csv::kColumnNames[csv::kLine1 + i]}, fault->characters});
        });
        ok = false;
      } else {
        row.lines[i] = std::move(std::get<std::string>(edit));
      }
    }
    // The call stands left of && so that it runs even after an earlier fault and can add its own.
    ok = ReadSwitch(line, fields, csv::kAlarm, row.alarm) && ok;
    ok = ReadSwitch(line, fields, csv::kPrint, row.print) && ok;
    if (ok) {
      text = std::move(row);
    }
  }

  const NationalStringList& m_catalog;
  std::vector<std::optional<std::size_t>> m_columns; // empty until the header is read
  // Indexed by text number; an empty entry is a number the file has not given.
  std::array<std::optional<TextRow>, kMaxTexts> m_texts;
  std::array<int, csv::kSettingCount> m_settingLines{};
  std::array<std::optional<char>, csv::kSettingCount> m_setup;
  // Stays in force when the file has no product row.
  std::uint8_t m_product = kDefaultProductIndex;
  CsvFaults m_faults;
};

void CsvImporter::AddSyntaxFault(const CsvSyntaxError& error) {
  Add(error.line, [&] {
    switch (error.kind) {
    case CsvSyntaxError::Kind::StrayQuote:
      return m_catalog.LookupFormat("sCsvStrayQuote", {error.line});
    case CsvSyntaxError::Kind::UnclosedQuote:
      return m_catalog.LookupFormat("sCsvUnclosedQuote", {error.line});
    case CsvSyntaxError::Kind::OutOfMemory:
      // Leaves the switch for the general read error, as no line of the file is to blame.
      break;
    }
    return m_catalog.Lookup("sFileReadError");
  });
}

} // namespace

std::optional<std::string> CsvToTexts(std::string_view bytes, TTdAbstractTexts& texts,
                                      const NationalStringList& catalog) {
  // Left in place, the mark would become part of the first column's name and the header would be
  // refused.
  if (bytes.starts_with(csv::kByteOrderMark)) {
    bytes.remove_prefix(csv::kByteOrderMark.size());
  }
  // Must come before the rows are read: SequenceLength trusts lead bytes without checking what
  // follows them.
  if (const auto invalid = FirstInvalidUtf8(bytes)) {
    return catalog.LookupFormat("sCsvNotUtf8", {CsvLineOfOffset(bytes, *invalid)});
  }
  CsvImporter importer{catalog};
  const char separator = SeparatorCharacter(SeparatorOfHeader(bytes));
  const auto syntax =
      ReadCsvRows(bytes, separator, [&importer](int line, std::span<const std::string> fields) {
        return importer.OnRow(line, fields);
      });
  if (syntax) {
    // After a syntax error the rest of the file is unread, perhaps including the product row, so
    // the checks in Finish would rest on incomplete data. Faults from earlier rows are still
    // reported with this one.
    importer.AddSyntaxFault(*syntax);
  } else {
    importer.Finish();
  }
  if (Failure failure = importer.Refusal()) {
    return failure;
  }
  importer.Apply(texts);
  return std::nullopt;
}

} // namespace dz
