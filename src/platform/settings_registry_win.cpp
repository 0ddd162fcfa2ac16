/*
 * Reads and writes single settings as values of one registry key, converting between the program's
 * UTF-8 and the registry's UTF-16. Both readers go through ReadValue, which returns raw bytes with
 * their type, and then check that type themselves; both writers go through WriteValue, which
 * touches the user's key only. A value that cannot be read comes back as nothing, while a failed
 * write raises SettingsError.
 */
#include "platform/settings_registry.h"

#include "platform/settings_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

namespace dz {
namespace {

constexpr const wchar_t* kKey = L"SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion";

std::wstring Wide(std::string_view utf8) {
  // The length is passed explicitly, so the size counts no terminating zero. An empty or failing
  // conversion gives 0 and ends as an empty string.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// The value's type and bytes from the user's key, else from the machine's.
std::optional<std::pair<DWORD, std::vector<BYTE>>> ReadValue(std::string_view name) {
  const std::wstring value = Wide(name);
  // The first root that holds the value wins whatever its type: a user's value of the wrong type
  // hides the machine's, and the typed readers then return nothing.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(root, kKey, value.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      continue;
    }
    std::vector<BYTE> bytes(size);
    if (RegGetValueW(root, kKey, value.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, bytes.data(),
                     &size) == ERROR_SUCCESS) {
      // The first call only asks for the size; the value may have shrunk before the second, so the
      // bytes are cut to what was really read.
      bytes.resize(size);
      return std::make_pair(type, std::move(bytes));
    }
  }
  return std::nullopt;
}

void WriteValue(std::string_view name, DWORD type, const void* data, std::size_t size) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    throw SettingsError("The settings key HKEY_CURRENT_USER\\SOFTWARE\\MorviskControls\\"
                        "DIZAZUZ32\\CurrentVersion cannot be opened for writing.");
  }
  const LONG result = RegSetValueExW(key, Wide(name).c_str(), 0, type,
                                     static_cast<const BYTE*>(data), static_cast<DWORD>(size));
  // The key is closed before the result is checked, so a failed write does not leak the handle.
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) {
    throw SettingsError("The setting " + std::string(name) + " cannot be written (error " +
                        std::to_string(result) + ").");
  }
}

} // namespace

std::optional<std::int32_t> RegistryReadInteger(std::string_view name) {
  const auto value = ReadValue(name);
  if (!value || value->first != REG_DWORD || value->second.size() != sizeof(DWORD)) {
    return std::nullopt;
  }
  DWORD number = 0;
  std::memcpy(&number, value->second.data(), sizeof number);
  return static_cast<std::int32_t>(number);
}

std::optional<std::string> RegistryReadString(std::string_view name) {
  const auto value = ReadValue(name);
  if (!value || value->first != REG_SZ) {
    return std::nullopt;
  }
  // "AB" stored with its terminator is 6 bytes, so 3 units here, and the cut below leaves 2. The
  // bound on wcsnlen matters because registry strings may lack the terminator.
  std::wstring text(value->second.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), value->second.data(), text.size() * sizeof(wchar_t));
  text.resize(wcsnlen(text.c_str(), text.size())); // without the terminating zero
  return Utf8(text);
}

void RegistryWriteInteger(std::string_view name, std::int32_t value) {
  const auto number = static_cast<DWORD>(value);
  WriteValue(name, REG_DWORD, &number, sizeof number);
}

void RegistryWriteString(std::string_view name, std::string_view value) {
  const std::wstring text = Wide(value);
  // The size is in bytes and includes the terminating zero: three characters take (3 + 1) * 2 = 8
  // bytes.
  WriteValue(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

} // namespace dz
