/*
 * Finds the user guide in two steps: UserGuideFolders turns the known places into an ordered list
 * without repeats, and FindUserGuide tries file names against that list. CodeOf links a catalog
 * language name to the suffix in the file name, and GuideIsInLanguage uses the same mapping to
 * tell a translation from the English fallback. Only names and the presence of files count; no
 * guide is opened.
 */
#include "widgets/user_guide_files.h"

#include "dizazuz_install_dirs.h"
#include "platform/executable_dir.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dz {
namespace {

constexpr std::string_view kGuideName = "user-guide";

// Catalog language names and the codes of their translated guides.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kLanguageCodes{{
    {"German", "de"},
    {"French", "fr"},
    {"Italian", "it"},
    {"Spanish", "es"},
    {"Dutch", "nl"},
}};

// Matches the name exactly, including case. An empty result means that no translated guide is
// listed for the language.
std::string_view CodeOf(std::string_view language) {
  for (const auto& [name, code] : kLanguageCodes) {
    if (name == language) {
      return code;
    }
  }
  return {};
}

// With the error_code overload, a missing or unreadable folder counts as "no file" instead of
// throwing.
bool IsFile(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

} // namespace

std::vector<std::filesystem::path> UserGuideFolders(const UserGuidePlaces& places) {
  std::vector<std::filesystem::path> folders;
  for (const std::filesystem::path& folder :
       {places.programs, places.programs / places.programsToDocs,
        places.programs.parent_path() / "docs", places.buildDocs, places.installedDocs}) {
    // Spelled alike, a folder is named once: a message that lists it twice would puzzle.
    const std::filesystem::path normal = folder.lexically_normal();
    // Example: from /opt/dz/bin, a relative "../docs" and the parent's "docs" both become
    // /opt/dz/docs, which is added once, at its earlier place. The comparison is by spelling, so
    // symbolic links are not resolved.
    if (!folder.empty() && std::find(folders.begin(), folders.end(), normal) == folders.end()) {
      folders.push_back(normal);
    }
  }
  return folders;
}

std::vector<std::filesystem::path> UserGuideFolders() {
  return UserGuideFolders({ExecutableDir(), std::filesystem::path(kProgramsToDocs),
                           std::filesystem::path(kBuildDocs),
                           std::filesystem::path(kInstalledDocs)});
}

std::optional<std::filesystem::path> FindUserGuide(std::span<const std::filesystem::path> folders,
                                                   std::string_view language) {
  const std::string_view code = CodeOf(language);
  std::vector<std::string> names;
  if (!code.empty()) {
    names.push_back(std::string(kGuideName) + "." + std::string(code) + ".md");
  }
  names.push_back(std::string(kGuideName) + ".md");
  // Names are the outer loop, so a German guide in the last folder wins over an English one in the
  // first.
  for (const std::string& name : names) {
    for (const std::filesystem::path& folder : folders) {
      if (IsFile(folder / name)) {
        return folder / name;
      }
    }
  }
  return std::nullopt;
}

// For "German", user-guide.de.md gives true and user-guide.md false; the folder plays no part.
bool GuideIsInLanguage(const std::filesystem::path& guide, std::string_view language) {
  const std::string_view code = CodeOf(language);
  return code.empty()
             ? guide.filename() == std::string(kGuideName) + ".md"
             : guide.filename() == std::string(kGuideName) + "." + std::string(code) + ".md";
}

} // namespace dz
