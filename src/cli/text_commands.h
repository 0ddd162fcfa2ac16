#pragma once

// The commands that work on text files alone.

#include "cli/cli_context.h"
#include "texts/csv_separator.h"

#include <filesystem>

namespace dz {
class TTdAbstractTexts;
} // namespace dz

namespace dz::cli {

// Loads `fileName` and prints its product, setup and every text that holds something.
int RunInfo(const CliContext& context, const std::filesystem::path& fileName);

// Loads `input` and saves it as `output`, each in the format its name asks for; a
// spreadsheet file gets `separator` between its cells.
int RunConvert(const CliContext& context, const std::filesystem::path& input,
               const std::filesystem::path& output, CsvSeparator separator);

// Whether a command must stop because `texts` hold texts its writer has no place for;
// then says which, and how to leave them out anyway. With --accept-changes, never.
bool RefusesTextsLeftOut(const CliContext& context, const TTdAbstractTexts& texts);

// The one verdict on a loaded file for every command: refuses texts the reader had to
// change or a writer has no place for, unless given --accept-changes; the load has listed
// them on the error stream. Accepted so, the result no longer vouches for the file.
bool RefusesFileAsRead(const CliContext& context, const TTdAbstractTexts& texts);

struct LoadedTexts;

// Whether the texts of `file` hold characters the display cannot show as text; names
// each (text, line, column, character) on the error stream; the refusal itself is each
// port's result. A file that did not load passes, for each port's job to say why.
bool RefusesUndisplayable(const CliContext& context, const LoadedTexts& file);

} // namespace dz::cli
