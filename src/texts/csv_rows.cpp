/*
 * Feeds libcsv one physical line at a time and hands each finished row to the caller's sink with
 * the line it began on. ReadCsvRows owns a Parser and a RowCollector; libcsv calls the collector's
 * static callbacks, which gather cells and pass them on when the row ends. The parser keeps its
 * state between feeds, so a quoted cell may span several lines. CsvField does the reverse for a
 * single cell.
 */
#include "texts/csv_rows.h"

#include <csv.h>

#include <vector>

namespace dz {
namespace {

// No character is a blank to trim: a text's leading spaces are part of it.
int NeverSpace(unsigned char /*c*/) {
  return 0;
}

class RowCollector {
public:
  explicit RowCollector(const CsvRowSink& sink) : m_sink(sink) {}

  // Called before each physical line is fed: a row that begins on it starts here.
  void StartLine(int line, std::string_view text) {
    m_line = line;
    // A bare line break begins no row, and a line inside an open quoted cell must not move the
    // start: with the lines a,"b then c" then d, the rows start at 1 and 3.
    if (m_betweenRows && text != "\n" && text != "\r\n" && text != "\r") {
      m_rowStart = line;
      m_betweenRows = false;
    }
  }

  static void OnField(void* data, std::size_t length, void* self) {
    auto& collector = *static_cast<RowCollector*>(self);
    if (data == nullptr) {
      collector.m_fields.emplace_back();
    } else {
      collector.m_fields.emplace_back(static_cast<const char*>(data), length);
    }
  }

  static void OnRowEnd(int /*terminator*/, void* self) {
    auto& collector = *static_cast<RowCollector*>(self);
    if (collector.m_stopped) {
      return;
    }
    // The sink's span is valid only during this call, as the fields are cleared next. The callback
    // cannot halt libcsv itself, so the flag ends the feeding loop.
    collector.m_stopped = !collector.m_sink(collector.m_rowStart, collector.m_fields);
    collector.m_fields.clear();
    collector.m_betweenRows = true;
  }

  [[nodiscard]] bool Stopped() const { return m_stopped; }
  [[nodiscard]] int Line() const { return m_line; }
  [[nodiscard]] int RowStart() const { return m_rowStart; }

private:
  const CsvRowSink& m_sink;
  std::vector<std::string> m_fields;
  int m_line = 0;
  int m_rowStart = 1;
  bool m_betweenRows = true;
  bool m_stopped = false;
};

class Parser {
public:
  Parser() { m_ok = csv_init(&m_parser, CSV_STRICT | CSV_STRICT_FINI) == 0; }
  ~Parser() { csv_free(&m_parser); }
  // The parser owns its cell buffer, which a copy would free a second time.
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  [[nodiscard]] bool Ok() const { return m_ok; }
  csv_parser* Get() { return &m_parser; }

private:
  csv_parser m_parser{};
  bool m_ok = false;
};

CsvSyntaxError ErrorOf(csv_parser* parser, int line) {
  // Serves failures while feeding; at the end of input the same parse code means an unclosed
  // quote, so ReadCsvRows maps that one itself.
  return {csv_error(parser) == CSV_EPARSE ? CsvSyntaxError::Kind::StrayQuote
                                          : CsvSyntaxError::Kind::OutOfMemory,
          line};
}

// The length of the first physical line of `bytes`, with its line end.
std::size_t PhysicalLineLength(std::string_view bytes) {
  const std::size_t end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    return bytes.size();
  }
  const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
  return end + (crLf ? 2 : 1);
}

} // namespace

int CsvLineOfOffset(std::string_view bytes, std::size_t offset) {
  int line = 1;
  for (std::size_t start = 0; start < bytes.size();) {
    start += PhysicalLineLength(bytes.substr(start));
    if (start > offset) {
      break;
    }
    ++line;
  }
  return line;
}

std::optional<CsvSyntaxError> ReadCsvRows(std::string_view bytes, char separator,
                                          const CsvRowSink& sink) {
  Parser parser;
  if (!parser.Ok()) {
    return CsvSyntaxError{CsvSyntaxError::Kind::OutOfMemory, 1};
  }
  // By default libcsv trims spaces and tabs around unquoted cells.
  csv_set_space_func(parser.Get(), NeverSpace);
  csv_set_delim(parser.Get(), static_cast<unsigned char>(separator));
  RowCollector collector{sink};
  int line = 0;
  // Fed one physical line at a time, so that each row knows where it began.
  while (!bytes.empty() && !collector.Stopped()) {
    const std::string_view text = bytes.substr(0, PhysicalLineLength(bytes));
    bytes.remove_prefix(text.size());
    collector.StartLine(++line, text);
    if (csv_parse(parser.Get(), text.data(), text.size(), RowCollector::OnField,
                  RowCollector::OnRowEnd, &collector) != text.size()) {
      return ErrorOf(parser.Get(), line);
    }
  }
  if (collector.Stopped()) {
    return std::nullopt;
  }
  // Delivers a last row that lacks a line end. An open quote fails here, and is reported where its
  // row starts because the feed has run on to the last line.
  if (csv_fini(parser.Get(), RowCollector::OnField, RowCollector::OnRowEnd, &collector) != 0) {
    return CsvSyntaxError{csv_error(parser.Get()) == CSV_EPARSE
                              ? CsvSyntaxError::Kind::UnclosedQuote
                              : CsvSyntaxError::Kind::OutOfMemory,
                          collector.RowStart()};
  }
  return std::nullopt;
}

std::string CsvField(std::string_view field, char separator) {
  const bool quote = field.find_first_of("\"\r\n") != std::string_view::npos ||
                     field.find(separator) != std::string_view::npos ||
                     (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                         field.front() == '\t' || field.back() == '\t'));
  if (!quote) {
    return std::string{field};
  }
  // Every quote doubles, and two quotes enclose the field.
  std::string quoted(field.size() * 2 + 2, '\0');
  // The buffer fits the worst case, a field of nothing but quotes; csv_write returns the length
  // used. For a"b it has 8 bytes, of which 6 remain.
  quoted.resize(csv_write(quoted.data(), quoted.size(), field.data(), field.size()));
  return quoted;
}

} // namespace dz
