// The COM ports Windows lists: the serial drivers enter each port they serve under
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM. Reading it opens no port.

#include "comm/port_scan.h"

#include "common/strings.h"

#include <windows.h>

namespace dz {
namespace {

// The first call measures and the second fills a buffer of exactly that size. `length` counts wide
// characters, so no terminator is needed; a failed or empty conversion gives an empty string.
std::string Utf8(const wchar_t* text, std::size_t length) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

} // namespace

std::vector<ListedComPort> ListedComPorts() {
  std::vector<ListedComPort> ports;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return ports;
  }
  for (DWORD index = 0;; ++index) {
    std::wstring name(256, L'\0');
    std::wstring data(64, L'\0');
    // Both lengths are set anew for each value because RegEnumValueW overwrites them with what it
    // stored. The name's length counts characters, the data's counts bytes: 64 wide characters are
    // 128 bytes.
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    DWORD type = 0;
    const LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataBytes);
    if (result == ERROR_NO_MORE_ITEMS) {
      break;
    }
    if (result != ERROR_SUCCESS || type != REG_SZ) {
      continue; // a name or value too long for a COM port's entry
    }
    // Registry strings need not end in a terminator, so the search for one is bounded by the
    // buffer.
    const std::string comName = Utf8(data.c_str(), wcsnlen(data.c_str(), data.size()));
    const auto number = comName.size() > 3 && comName.compare(0, 3, "COM") == 0
                            ? ParseDecimal(std::string_view(comName).substr(3))
                            : std::nullopt;
    if (number) {
      // On success nameLength holds the name's length without its terminator. The number's upper
      // range is left to ComPortNames::List.
      ports.push_back({static_cast<int>(*number), Utf8(name.c_str(), nameLength)});
    }
  }
  RegCloseKey(key);
  return ports;
}

} // namespace dz
