#pragma once

// The text file: five header lines with the product and the display setup, then per text
// a separator line ("-- 005 --" with the flag marks, filled with "-" to 20 characters) and
// its two lines in edit form. Lines end in CR LF.

#include <filesystem>
#include <optional>
#include <string>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;
class UiServices;

// Replaces `texts` by the file's contents. Shows its failure messages through `ui` and
// returns false; the texts read before a failure stay. A file that holds no texts (empty,
// binary, or with neither header nor separator line near its beginning) is refused before
// anything changes. What the reader changed is in the texts' ReaderChanges, and said. `catalog`
// gives the messages and the header and mark texts, those of every language it holds.
bool LoadTextFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                  const NationalStringList& catalog);

// Writes every text of the product's range; a failure keeps the previous file and
// `Modified`, shows its message through `ui` and returns false. The header texts are the
// catalog's current language's.
bool SaveTextFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                  const NationalStringList& catalog);

// Writes the texts as SaveTextFile does, but shows nothing and leaves `Modified` alone: a
// copy of the texts that is no save of them. The failure's message, or nothing.
std::optional<std::string> WriteTextFileCopy(const TTdAbstractTexts& texts,
                                             const std::filesystem::path& fileName,
                                             const NationalStringList& catalog);

} // namespace dz
