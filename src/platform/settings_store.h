#pragma once

// The per-user settings store, standing in for the registry key
// HKEY_LOCAL_MACHINE\SOFTWARE\MorviskControls\DIZAZUZ32\CurrentVersion.
//
// The store is one file in the syntax of a registry export, so that values keep their
// type and a person can read and edit it:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\MorviskControls\DIZAZUZ32\CurrentVersion]
//   "Language"="English"
//   "ComPort"=dword:00000001
//
// Only values under that key line are ours; every other line is kept as it stands. Value
// names compare without regard to ASCII letter case, as the registry's do. Writes replace
// the whole file atomically (temporary file in the same folder, then rename).
//
// On Windows the registry itself holds the settings (settings_registry.h) unless a store
// file is named ($DIZAZUZ_SETTINGS, or a file handed to TnRegistry).

#include "platform/settings_keys.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// A store that cannot be read or written.
class SettingsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The store named by $DIZAZUZ_SETTINGS (setting::kStoreOverrideVariable), when it is set
// and not empty.
std::optional<std::filesystem::path> SettingsFileOverride();

// SettingsFileOverride when there is one, else $XDG_CONFIG_HOME/MorviskControls/DIZAZUZ32.reg
// (~/.config when XDG_CONFIG_HOME is unset or empty).
std::filesystem::path SettingsFilePath();

// The settings key, opened with creation allowed. A missing file is an empty key; the
// file and its folder appear with the first write.
class TnRegistry {
public:
  // Reads the store. Raises SettingsError when the file exists but cannot be read (or
  // is unreasonably large); such a file is never overwritten.
  explicit TnRegistry(const std::filesystem::path& fileName = SettingsFilePath());

  // The value, or nothing when it is missing, of the other type or unparsable.
  [[nodiscard]] std::optional<std::int32_t> ReadInteger(std::string_view name) const;
  [[nodiscard]] std::optional<std::string> ReadString(std::string_view name) const;

  // Set the value and write the store at once. Raise SettingsError on failure; the
  // file on disk then stays as it was.
  void WriteInteger(std::string_view name, std::int32_t value);
  void WriteString(std::string_view name, std::string_view value);

  // The value; when it cannot be read, `defaultValue` is written back and returned. A
  // failure of that write is not caught here.
  std::int32_t ReadIntegerDefault(std::string_view name, std::int32_t defaultValue);
  // As above; an empty string counts as missing.
  std::string ReadStringDefault(std::string_view name, std::string_view defaultValue);

  [[nodiscard]] const std::filesystem::path& FileName() const { return m_fileName; }

private:
  void WriteValueLine(std::string_view name, std::string line);
  void SetValueLine(std::string_view name, std::string line);
  void RemoveLaterDuplicates(std::size_t kept, std::string_view name);
  void Save() const;

  std::filesystem::path m_fileName;
  std::vector<std::string> m_lines;
};

// One setting written the way the windows write them when the user changes something:
// the key opened with creation allowed and any failure ignored.
void WriteSettingInteger(std::string_view name, std::int32_t value) noexcept;
void WriteSettingString(std::string_view name, std::string_view value) noexcept;

} // namespace dz
