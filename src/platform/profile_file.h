#pragma once

// Key-value files in the syntax the Windows profile functions read ("[Section]" lines,
// "key=value" lines, ";" comments), used by the message catalog and DIZAZUZ.INI.
// Parsing works on bytes of any code page and is separate from the file I/O below.
//
// Reading follows the profile functions: section and key names match ASCII
// case-insensitively; the first matching section and the first matching key in it count;
// blanks around names and values are dropped; one pair of enclosing double or single
// quotes is removed from a value; a value is cut to 2047 bytes. A line ends at LF, CR LF
// or a lone CR.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dz {

// The longest value a read gives (what a 2048-byte buffer held).
inline constexpr std::size_t kMaxProfileValue = 2047;
// The room for the list of section names: each name and its terminating byte, plus one
// final byte. Names that no longer fit are not listed.
inline constexpr std::size_t kSectionNamesRoom = 16384;
// Larger files are refused rather than read into memory.
inline constexpr std::uintmax_t kMaxProfileFileSize = 64u << 20;

class ProfileData {
public:
  using Entry = std::pair<std::string, std::string>; // key, value

  ProfileData() = default;
  explicit ProfileData(std::string_view content);

  // The value of `key` in the first section named `section`, or nothing when either is
  // missing. A key line without "=" has an empty value.
  [[nodiscard]] std::optional<std::string> ReadString(std::string_view section,
                                                      std::string_view key) const;

  // The entries of the first section named `section`, in file order, with values as
  // ReadString gives them (a repeated key appears again; the first one counts).
  [[nodiscard]] std::vector<Entry> SectionEntries(std::string_view section) const;

  // The non-empty section names in file order, as many as kSectionNamesRoom holds.
  [[nodiscard]] std::vector<std::string> SectionNames() const;

private:
  struct Section {
    std::string name;
    std::vector<Entry> entries; // values as on the line, trimmed
  };
  [[nodiscard]] const Section* FindSection(std::string_view name) const;

  std::vector<Section> m_sections;
};

// `content` with `key` in `section` set to `value`: the first matching key line is
// replaced, else the key is added at the end of the first matching section, else the
// section is added at the end. Every other line stays as it was; new lines take the
// file's line ends (CR LF for a new file). A value that reading would change (outer
// blanks, enclosing quotes) is written in quotes so that it reads back unchanged.
std::string SetProfileString(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value);

// Whether a name or value can be written without changing the file's structure: no line
// break or NUL anywhere, no "=" in a key, no "]" in a section name, no empty name, and
// names that do not start a comment or section.
bool IsWritableSection(std::string_view section);
bool IsWritableKey(std::string_view key);
bool IsWritableValue(std::string_view value);

// The parsed file, or nothing when it is missing, unreadable, not a regular file or
// larger than kMaxProfileFileSize.
std::optional<ProfileData> ReadProfileFile(const std::filesystem::path& file);

struct ProfileWriteResult {
  bool ok = false;
  std::string error; // why not, for the user (UTF-8)
};

// Sets one key in `file`, creating the file when missing. The new contents go to a
// temporary file in the same folder that then replaces the old file, so a failure at
// any point leaves the old file as it was.
ProfileWriteResult WriteProfileString(const std::filesystem::path& file, std::string_view section,
                                      std::string_view key, std::string_view value);

} // namespace dz
