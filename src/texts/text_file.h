#pragma once

// The text file: five header lines with the product and the display setup, then per text
// a separator line ("-- 005 --" with the flag marks, filled with "-" to 20 characters) and
// its two lines in edit form. Lines end in CR LF.

#include <filesystem>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;
class UiServices;

// Replaces `texts` by the file's contents. Shows its failure messages through `ui` and
// returns false; the texts read before a failure stay. `catalog` gives the messages and the
// header and mark texts, those of every language it holds.
bool LoadTextFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                  const NationalStringList& catalog);

// How many texts past the product's last number hold something (a line or a switch):
// they stay in memory but are neither saved nor sent to a display.
int TextsBeyondModel(const TTdAbstractTexts& texts);

// Writes every text of the product's range; a failure keeps the previous file and
// `Modified`, shows its message through `ui` and returns false. The header texts are the
// catalog's current language's.
bool SaveTextFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                  const NationalStringList& catalog);

} // namespace dz
