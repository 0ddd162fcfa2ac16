#pragma once

// The settings key in the Windows registry, SOFTWARE\MorviskControls\DIZAZUZ32\CurrentVersion:
// the user's own (HKEY_CURRENT_USER), which a normal user may write, and the machine's
// (HKEY_LOCAL_MACHINE) read where the user's holds no such value. Only the Windows build
// has it; the store file stands in for it everywhere else and wherever one is named.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

// Nothing when the value is missing or of the other type.
[[nodiscard]] std::optional<std::int32_t> RegistryReadInteger(std::string_view name);
[[nodiscard]] std::optional<std::string> RegistryReadString(std::string_view name);
// Raise SettingsError when the key cannot be made or the value not written.
void RegistryWriteInteger(std::string_view name, std::int32_t value);
void RegistryWriteString(std::string_view name, std::string_view value);

} // namespace dz
