/*
 * Loads one language of a code page 1252 profile file into memory as UTF-8 and answers text
 * lookups from there, falling back to the key itself. Open reads the file once and fills every
 * member from that single read; the lookups then work on those maps and never return to the disk.
 * Section names are converted back to 1252 whenever the file data is queried, since that data
 * stays in the file's encoding. CreateNationalStrings ties this to the running program: it opens
 * the catalog beside the executable and reports a failure to the user.
 */
#include "language/national_strings.h"
#include "common/strings.h"

#include "platform/code_pages.h"
#include "platform/executable_dir.h"
#include "platform/profile_file.h"
#include "platform/ui_services.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace dz {

NationalStringList NationalStrings;

namespace {

constexpr std::string_view kAvailableKey = "sAvailable";
constexpr std::string_view kOwnNameKey = "sLanguageName";

// The names as the user reads them, each once, in file order.
std::vector<std::string> LanguageNames(const ProfileData& data) {
  std::vector<std::string> names;
  std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> seen;
  for (const std::string& name : data.SectionNames()) {
    std::string utf8 = Cp1252ToUtf8(name);
    // The set ignores ASCII case, so "German" followed by "GERMAN" gives one entry, in the
    // spelling that came first.
    if (seen.insert(utf8).second) {
      names.push_back(std::move(utf8));
    }
  }
  return names;
}

// Each of LanguageNames as its own section names it.
std::vector<std::string> OwnNames(const ProfileData& data, const std::vector<std::string>& names) {
  std::vector<std::string> own;
  for (const std::string& name : names) {
    const std::string given = data.ReadString(Utf8ToCp1252(name), kOwnNameKey).value_or("");
    // Adds exactly one entry for each name, even when the section gives none, because OwnName uses
    // one index for both lists.
    own.push_back(given.empty() ? name : Cp1252ToUtf8(given));
  }
  return own;
}

template <typename TextMap>
TextMap SectionTexts(const ProfileData& data, const std::string& section) {
  TextMap texts;
  for (const auto& [key, value] : data.SectionEntries(section)) {
    // try_emplace leaves an existing entry alone, so of two keys that differ only in ASCII case
    // the first in the file wins.
    texts.try_emplace(key, Cp1252ToUtf8(value));
  }
  return texts;
}

} // namespace

CatalogStatus NationalStringList::Open(std::string_view language,
                                       const std::filesystem::path& fileName) {
  // A file that cannot be read is as good as none.
  const std::optional<ProfileData> data = ReadProfileFile(fileName);
  if (!data) {
    return CatalogStatus::FileMissing;
  }
  // Section names on disk are 1252; the language comes in as UTF-8.
  const std::string section = Utf8ToCp1252(language);
  // A missing section, a missing key and an empty value all end here as LanguageMissing.
  if (data->ReadString(section, kAvailableKey).value_or("").empty()) {
    return CatalogStatus::LanguageMissing;
  }
  std::vector<TextMap> others;
  for (const std::string& name : data->SectionNames()) {
    // Both names are still in 1252 here, so they can be compared directly.
    if (!CaseInsensitiveEqual{}(name, section)) {
      others.push_back(SectionTexts<TextMap>(*data, name));
    }
  }
  // Members change only from here on, after both failure returns, which is what keeps the earlier
  // catalog intact when Open fails.
  m_fileName = fileName;
  // Keeps the caller's spelling: opened as "german" for a section "German", Language() gives
  // "german" while GetLanguages() gives "German", so compare the two without regard to case.
  m_language = language;
  m_languages = LanguageNames(*data);
  m_ownNames = OwnNames(*data, m_languages);
  m_texts = SectionTexts<TextMap>(*data, section);
  m_otherLanguages = std::move(others);
  return CatalogStatus::Ok;
}

std::string NationalStringList::Lookup(std::string_view key) const {
  const auto found = m_texts.find(key);
  // An empty value counts as absent, so a caller can detect a missing text by comparing the result
  // with its key, as WeekdayWords does.
  if (found == m_texts.end() || found->second.empty()) {
    return std::string(key);
  }
  return found->second;
}

std::string NationalStringList::LookupFormat(std::string_view key,
                                             std::initializer_list<FormatArg> args) const {
  return FormatOrRaw(Lookup(key), args);
}

std::string NationalStringList::LookupMessage(std::string_view key,
                                              std::initializer_list<FormatArg> args) const {
  return FormatOrRaw(ExpandLineBreaks(Lookup(key)), args);
}

std::vector<std::string> NationalStringList::LookupEveryLanguage(std::string_view key) const {
  std::vector<std::string> texts;
  const auto add = [&texts, key](const TextMap& section) {
    const auto found = section.find(key);
    // Keys match without regard to case, but texts are compared exactly: "Text" and "TEXT" from
    // two sections are both kept.
    if (found != section.end() && !found->second.empty() &&
        std::find(texts.begin(), texts.end(), found->second) == texts.end()) {
      texts.push_back(found->second);
    }
  };
  add(m_texts);
  for (const TextMap& section : m_otherLanguages) {
    add(section);
  }
  return texts;
}

std::string NationalStringList::OwnName(std::string_view language) const {
  for (std::size_t i = 0; i < m_languages.size(); ++i) {
    if (CaseInsensitiveEqual{}(m_languages[i], language)) {
      return m_ownNames[i];
    }
  }
  return std::string{language};
}

std::vector<std::string> NationalStringList::GetLanguages() const {
  return m_languages;
}

void NationalStringList::Dispose() {
  m_fileName.clear();
  m_language.clear();
  m_languages.clear();
  m_ownNames.clear();
  m_texts.clear();
  m_otherLanguages.clear();
}

std::string CatalogFailureMessage(CatalogStatus status, std::string_view language,
                                  const std::filesystem::path& fileName) {
  // The wording is built in, not looked up, so it can be shown when no catalog has been loaded.
  const std::string path = fileName.string();
  const std::string ending = "\rProgram terminates since the file is essential!";
  switch (status) {
  case CatalogStatus::FileMissing:
    return "The file : \r" + path + "\r could not be found!" + ending;
  case CatalogStatus::LanguageMissing:
    return "The " + std::string(language) + " language could not be found in: \r" + path + ending;
  case CatalogStatus::Ok:
    break;
  }
  return {};
}

std::filesystem::path DefaultCatalogPath() {
  return ExecutableDir() / "DIZAZUZ.MSG";
}

bool CreateNationalStrings(NationalStringList& catalog, std::string_view language, UiServices& ui) {
  const std::filesystem::path fileName = DefaultCatalogPath();
  const CatalogStatus status = catalog.Open(language, fileName);
  if (status == CatalogStatus::Ok) {
    return true;
  }
  constexpr std::array buttons{DialogButton::Ok};
  ui.Ask(CatalogFailureMessage(status, language, fileName), buttons, MessageIcon::Error,
         DialogButton::Ok);
  return false;
}

} // namespace dz
