#pragma once

// What a writer of texts (the text file, the spreadsheet file, a display) cannot carry in
// full, found in one place and named in the same words by every writer, so nothing is
// lost in silence.

#include <span>
#include <string>
#include <vector>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

// Texts past the product's last number that hold something (characters or a switch);
// every writer leaves them out.
[[nodiscard]] std::vector<int> TextsBeyondModel(const TTdAbstractTexts& texts);
// Texts of the product's range holding a normal "^", which the files' edit form lacks.
[[nodiscard]] std::vector<int> TextsWithNormalCaret(const TTdAbstractTexts& texts);
// Texts of the product's range in which a read put "?" for display characters that the
// texts' code page lacks, as far as they still hold a "?".
[[nodiscard]] std::vector<int> TextsWithLostCharacters(const TTdAbstractTexts& texts);

// Text numbers as the file writes them, runs joined: "003, 007, 200 to 259".
[[nodiscard]] std::string TextNumberList(std::span<const int> numbers);

// What a file writer tells after writing: one message for each kind of loss, none when
// nothing was lost.
[[nodiscard]] std::vector<std::string> FileWriterNotes(const TTdAbstractTexts& texts,
                                                       const NationalStringList& catalog);
// The texts left out of a file or a display, texts a load could not hold included; empty
// when nothing is left out.
[[nodiscard]] std::vector<std::string> LeftOutNotes(const TTdAbstractTexts& texts,
                                                    const NationalStringList& catalog);

} // namespace dz
