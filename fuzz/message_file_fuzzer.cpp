// The message file on arbitrary bytes: the profile-file parser, setting one key, and the
// catalog with every text formatted the way the program formats it.
// - Reading a key gives the value of its first entry in the first section of that name,
//   at most 2047 bytes.
// - Setting a key changes that key only: every other key reads as before.
// - Every language the file offers opens or is reported missing, and every text then
//   looks up and formats without harm, whatever placeholders it holds.

#include "fuzz_files.h"
#include "language/case_insensitive.h"
#include "language/national_strings.h"
#include "platform/profile_file.h"

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using dz::fuzz::Finding;
using Reads = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

// A bound on the work per input: the first few sections, the first keys of each.
constexpr std::size_t kSectionsChecked = 6;
constexpr std::size_t kKeysChecked = 40;

bool SameName(std::string_view a, std::string_view b) {
  return dz::CaseInsensitiveEqual{}(a, b);
}

Reads ReadAll(const dz::ProfileData& data, const std::vector<std::string>& sections) {
  Reads reads;
  for (const std::string& section : sections) {
    const auto entries = data.SectionEntries(section);
    for (std::size_t i = 0; i < entries.size() && i < kKeysChecked; ++i) {
      reads[{section, entries[i].first}] = data.ReadString(section, entries[i].first);
    }
  }
  return reads;
}

void CheckReads(const dz::ProfileData& data, const std::vector<std::string>& sections) {
  for (const std::string& section : sections) {
    const auto entries = data.SectionEntries(section);
    for (std::size_t i = 0; i < entries.size() && i < kKeysChecked; ++i) {
      const auto& [key, value] = entries[i];
      if (value.size() > dz::kMaxProfileValue) {
        Finding("a value longer than a read gives");
      }
      bool first = true;
      for (std::size_t j = 0; j < i && first; ++j) {
        first = !SameName(entries[j].first, key);
      }
      if (first && data.ReadString(section, key) != value) {
        Finding("a key reads other than its first entry");
      }
    }
  }
}

std::vector<std::string> FirstSections(const dz::ProfileData& data) {
  std::vector<std::string> sections = data.SectionNames();
  if (sections.size() > kSectionsChecked) {
    sections.resize(kSectionsChecked);
  }
  return sections;
}

void CheckSetKey(std::string_view content, const dz::ProfileData& data,
                 const std::vector<std::string>& sections) {
  // The key is one the file already has when it can be written, so replacing is tried as
  // often as adding.
  std::string section = sections.empty() ? "Application" : sections.front();
  std::string key = "LastUsedFile0";
  if (!sections.empty()) {
    const auto entries = data.SectionEntries(section);
    if (!entries.empty() && dz::IsWritableKey(entries.front().first)) {
      key = entries.front().first;
    }
  }
  if (!dz::IsWritableSection(section)) {
    section = "Application";
  }
  static constexpr std::string_view kValues[] = {
      "/home/user/texts.txt", "  padded  ", "\"quoted\"", "'single'", "a=b;c", ""};
  const std::string_view value = kValues[content.size() % std::size(kValues)];
  const Reads before = ReadAll(data, sections);
  const dz::ProfileData changed(dz::SetProfileString(content, section, key, value));
  if (changed.ReadString(section, key) != value) {
    Finding("a key set does not read back");
  }
  for (const auto& [where, read] : ReadAll(changed, sections)) {
    const bool isSet = SameName(where.first, section) && SameName(where.second, key);
    if (!isSet && before.count(where) != 0 && before.at(where) != read) {
      Finding("setting one key changed another");
    }
  }
}

void CheckCatalog(std::string_view content, const std::vector<std::string>& sections) {
  static dz::fuzz::ScratchDir dir;
  const auto file = dir.File("DIZAZUZ.MSG");
  dz::fuzz::WriteFile(file, content);
  dz::NationalStringList catalog;
  for (const std::string& section : sections) {
    const dz::CatalogStatus status = catalog.Open(section, file);
    if (status == dz::CatalogStatus::FileMissing) {
      Finding("a readable message file counted as missing");
    }
    if (status != dz::CatalogStatus::Ok) {
      continue;
    }
    const dz::ProfileData data(content);
    for (const auto& entry : data.SectionEntries(section)) {
      const std::string& key = entry.first;
      std::ignore = catalog.LookupFormat(key, {});
      std::ignore = catalog.LookupFormat(key, {42LL});
      std::ignore = catalog.LookupFormat(key, {std::string("COM1")});
      std::ignore = catalog.LookupFormat(key, {std::string("/tmp/x.txt"), -7LL});
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const dz::ProfileData profile(content);
  const std::vector<std::string> sections = FirstSections(profile);
  CheckReads(profile, sections);
  CheckSetKey(content, profile, sections);
  CheckCatalog(content, sections);
  return 0;
}
