#pragma once

// Where the user guide lies. The program looks beside itself, in the documents' folder of
// an installation relative to its own folder (PREFIX/lib/dizazuz to PREFIX/share/doc/
// dizazuz), in the docs/ copy of a build folder beside its bin/, and then in the build
// folder and the installation prefix this build was made for, so that a program copied
// elsewhere still finds a guide. A guide translated for the interface language
// (user-guide.de.md for German) is preferred to the English one (user-guide.md).

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// The places a program in `programs` looks in, most likely first, each once.
struct UserGuidePlaces {
  std::filesystem::path programs;
  std::filesystem::path programsToDocs; // relative to `programs`
  std::filesystem::path buildDocs;
  std::filesystem::path installedDocs;
};
std::vector<std::filesystem::path> UserGuideFolders(const UserGuidePlaces& places);

// The folders the running program looks in.
std::vector<std::filesystem::path> UserGuideFolders();

// The guide for `language` (a catalog language name such as "German") from the first
// folder that holds one; the English guide where no translation exists.
std::optional<std::filesystem::path> FindUserGuide(std::span<const std::filesystem::path> folders,
                                                   std::string_view language);

// Whether `guide` (as FindUserGuide gave it) is written in `language`: the English guide
// stands in for a language that has no translation yet, and the window says so.
bool GuideIsInLanguage(const std::filesystem::path& guide, std::string_view language);

} // namespace dz
