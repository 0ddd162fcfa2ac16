#pragma once

// The settings the programs keep in the settings store: each value's name, and the value a
// missing or unreadable one stands for, in one place for the window and the command-line
// tool. The default product is the product catalog's (kDefaultProductIndex).

#include <cstdint>
#include <string_view>

namespace dz::setting {

inline constexpr std::string_view kAutoLoadLastUsedFile = "AutoLoadLastUsedFile";
inline constexpr std::int32_t kDefaultAutoLoadLastUsedFile = 0;

inline constexpr std::string_view kComPort = "ComPort";
// COM1: the first port present, the only one when there is one.
inline constexpr std::int32_t kDefaultComPort = 0;

// The identity of the adapter chosen as ComPort (see SerialDevice::identity), so that a
// restart finds the same adapter whatever number it has then. No default: a store from
// before adapters had identities stays as it was.
inline constexpr std::string_view kComPortId = "ComPortId";

// The network ports the user keeps: their count, and for n from 1 a name and a URL
// (rfc2217:// or socket://) under "NetworkPortName<n>" and "NetworkPortUrl<n>".
inline constexpr std::string_view kNetworkPorts = "NetworkPorts";
inline constexpr std::string_view kNetworkPortName = "NetworkPortName";
inline constexpr std::string_view kNetworkPortUrl = "NetworkPortUrl";

// The separator of exported spreadsheet files: "comma" (the default), "semicolon" or "tab".
inline constexpr std::string_view kCsvSeparator = "CsvSeparator";

inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kDefaultLanguage = "English";

inline constexpr std::string_view kProductType = "ProductType";

// The file to which the window's runs on displays each add a line of the transfer record;
// none, or an empty one, keeps no record.
inline constexpr std::string_view kTransferRecordFile = "TransferRecordFile";
inline constexpr std::string_view kTraceFile = "TraceFile";
// The folder a write of differences keeps what the display held in; empty for none.
inline constexpr std::string_view kDisplayBackupFolder = "DisplayBackupFolder";

// The main window's size and the width of its list when it last closed. No default: the
// window then opens at the size its contents need.
inline constexpr std::string_view kWindowWidth = "WindowWidth";
inline constexpr std::string_view kWindowHeight = "WindowHeight";
inline constexpr std::string_view kListWidth = "ListWidth";

// The environment variable that names a store file of its own in place of the user's.
inline constexpr const char* kStoreOverrideVariable = "DIZAZUZ_SETTINGS";

} // namespace dz::setting
