#pragma once

// The message catalog: every user-visible text, by key, in the chosen language, read
// from DIZAZUZ.MSG (code page 1252 on disk, UTF-8 once loaded).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class UiServices;

enum class CatalogStatus { Ok, FileMissing, LanguageMissing };

class NationalStringList {
public:
  // Reads `fileName` and selects `language` (its section must hold a non-empty
  // "sAvailable"). On failure the catalog keeps what it had before.
  CatalogStatus Open(std::string_view language, const std::filesystem::path& fileName);

  // The text of `key` in the current language (UTF-8), or `key` itself when the section
  // lacks it or its value is empty. Safe to call from worker threads while no Open runs.
  std::string Lookup(std::string_view key) const;

  // Every section name of the file, in file order, available or not.
  std::vector<std::string> GetLanguages() const;

  const std::string& Language() const { return m_language; }
  const std::filesystem::path& FileName() const { return m_fileName; }

  void Dispose();

private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries; // key, UTF-8 value
  };
  const Section* FindSection(std::string_view name) const;

  std::filesystem::path m_fileName;
  std::string m_language;
  std::vector<Section> m_sections;
};

// The program's one catalog.
extern NationalStringList NationalStrings;

// The message shown when Open fails, as the catalog's fatal messages word it (UTF-8,
// lines separated by carriage returns).
std::string CatalogFailureMessage(CatalogStatus status, std::string_view language,
                                  const std::filesystem::path& fileName);

// The catalog file beside the running executable.
std::filesystem::path DefaultCatalogPath();

// Opens `NationalStrings` for `language` from DefaultCatalogPath(). On failure shows the
// fatal message through `ui` and returns false: the caller ends the program with exit
// code 1.
bool CreateNationalStrings(std::string_view language, UiServices& ui);

} // namespace dz
