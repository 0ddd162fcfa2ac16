#pragma once

// A save over the document's own file can lose what the file holds: texts past the model's
// last number, which are not written, and whatever the reader changed as it read the file.
// The question names each; the user saves, saves as a new file or stays.

#include <string>

namespace dz {

class NationalStringList;
class TextDocument;

// Empty when a save over the file loses nothing the file holds now.
[[nodiscard]] std::string SaveOverFileQuestion(const TextDocument& document,
                                               const NationalStringList& catalog);

} // namespace dz
