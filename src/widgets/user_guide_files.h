#pragma once

// Where the user guide lies: installed under share/doc/dizazuz beside the program's
// prefix, or, in a build folder, in docs/ beside the bin/ folder the program runs from.
// A guide translated for the interface language (user-guide.de.md for German) is preferred
// to the English one (user-guide.md).

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace dz {

// The folders the running program looks in, most likely first.
std::vector<std::filesystem::path> UserGuideFolders();

// The guide for `language` (a catalog language name such as "German") from the first
// folder that holds one; the English guide where no translation exists.
std::optional<std::filesystem::path> FindUserGuide(std::span<const std::filesystem::path> folders,
                                                   std::string_view language);

// Whether `guide` (as FindUserGuide gave it) is written in `language`: the English guide
// stands in for a language that has no translation yet, and the window says so.
bool GuideIsInLanguage(const std::filesystem::path& guide, std::string_view language);

} // namespace dz
