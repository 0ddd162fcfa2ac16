#pragma once

// Splits CSV bytes into rows with libcsv, strictly as RFC 4180 reads: a quote may only
// open a field or be doubled inside a quoted one, and a quote left open is an error.
// Blanks around unquoted fields belong to the field, so leading spaces of a text survive.
// Each row comes with the number of the physical line it starts on, which is what a user
// sees in an editor and what a message must name.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dz {

struct CsvSyntaxError {
  enum class Kind { StrayQuote, UnclosedQuote, OutOfMemory };
  Kind kind;
  int line; // 1-based
};

// Receives each row; returning false stops the reading.
using CsvRowSink = std::function<bool(int line, std::span<const std::string> fields)>;

// The 1-based physical line that the byte at `offset` stands on. A line ends with a line
// feed, a carriage return and a line feed, or a carriage return alone, as older Mac
// spreadsheets end theirs.
int CsvLineOfOffset(std::string_view bytes, std::size_t offset);

// Reads every row of `bytes` (without a byte-order mark), its cells split at `separator`,
// into `sink`. Empty lines between rows are no rows.
std::optional<CsvSyntaxError> ReadCsvRows(std::string_view bytes, char separator,
                                          const CsvRowSink& sink);

// `field` as RFC 4180 writes it: quoted, with doubled quotes, when it holds the separator,
// a quote, a line break or blanks at its ends; as it is otherwise.
std::string CsvField(std::string_view field, char separator);

} // namespace dz
