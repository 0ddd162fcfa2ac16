#pragma once

// The message catalog: every user-visible text, by key, in the chosen language, read
// from DIZAZUZ.MSG (code page 1252 on disk, UTF-8 once loaded). Keys and language names
// match without regard to ASCII letter case.

#include "common/format.h"
#include "language/case_insensitive.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dz {

class UiServices;

enum class CatalogStatus { Ok, FileMissing, LanguageMissing };

class NationalStringList {
public:
  // Reads `fileName` and selects `language` (its section must hold a non-empty
  // "sAvailable"). On failure the catalog keeps what it had before. A file that exists
  // but cannot be read counts as missing.
  CatalogStatus Open(std::string_view language, const std::filesystem::path& fileName);

  // The text of `key` in the current language (UTF-8), or `key` itself when the section
  // lacks it or its value is empty. Safe to call from worker threads while no Open runs.
  std::string Lookup(std::string_view key) const;

  // Lookup(key) formatted with `args`; the text itself when it does not fit them.
  std::string LookupFormat(std::string_view key, std::initializer_list<FormatArg> args) const;

  // LookupFormat for a message box: the text's "\n" become line breaks before `args` go in,
  // so an argument that shows an escaped control character keeps showing it escaped.
  std::string LookupMessage(std::string_view key, std::initializer_list<FormatArg> args) const;

  // The texts of `key` in every section of the file read by the last Open, the current
  // language's first, each distinct text once; sections that lack the key add nothing.
  // For words that are data rather than sentences, such as the text file's header, which
  // a file written under any language must still carry.
  std::vector<std::string> LookupEveryLanguage(std::string_view key) const;

  // Every section name of the file read by the last Open, in file order, available or
  // not (a name repeated in the file is listed once).
  std::vector<std::string> GetLanguages() const;

  // The name a section gives its language in that language ("Deutsch" for "German"), as a
  // list of languages shows it; the section name when the section gives none. The section
  // name stays what the settings store and the command line use.
  std::string OwnName(std::string_view language) const;

  const std::string& Language() const { return m_language; }
  const std::filesystem::path& FileName() const { return m_fileName; }

  // Forgets everything; lookups then give their keys.
  void Dispose();

private:
  using TextMap =
      std::unordered_map<std::string, std::string, CaseInsensitiveHash, CaseInsensitiveEqual>;

  std::filesystem::path m_fileName;
  std::string m_language;
  std::vector<std::string> m_languages;  // UTF-8
  std::vector<std::string> m_ownNames;   // UTF-8, one for each of m_languages
  TextMap m_texts;                       // key -> UTF-8 text, first occurrence only
  std::vector<TextMap> m_otherLanguages; // the other sections, in file order
};

// The editor's catalog, which its program entry hands to the windows. The core and the
// command-line tool never read it: they are handed the catalog they work with.
extern NationalStringList NationalStrings;

// The message shown when Open fails, as the catalog's fatal messages word it (UTF-8,
// lines separated by carriage returns).
std::string CatalogFailureMessage(CatalogStatus status, std::string_view language,
                                  const std::filesystem::path& fileName);

// The catalog file beside the running executable.
std::filesystem::path DefaultCatalogPath();

// Opens `catalog` for `language` from DefaultCatalogPath(), at start-up or when the user
// picks another language. On failure shows the fatal message through `ui` as an error box
// with one OK button and returns false: the caller ends the program with exit code 1.
bool CreateNationalStrings(NationalStringList& catalog, std::string_view language, UiServices& ui);

} // namespace dz
