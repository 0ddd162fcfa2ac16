/*
 * Ties COM numbers to devices. A number is first looked up in the environment; the numbers left
 * free go to the scanned devices in scan order, and since DeviceOf and the sysfs List both share
 * them out through DeviceSlots, they agree. Resolve sends COM names through DeviceOf and looks
 * other names up as files, while FindIdentity searches what List returns. No scan is kept between
 * calls, so a number can stand for another device once something is plugged in or out. On Windows
 * the ports listed by the drivers take the place of the scan.
 */
#include "comm/port_names.h"

#include "comm/com_port.h"
#include "comm/network_port.h"
#include "common/strings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace dz {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> FromEnvironment(int number) {
  const std::string variable = "DIZAZUZ_COM" + std::to_string(number);
  const char* value = std::getenv(variable.c_str());
  // A variable set to nothing counts as unset, so its number stays free for a scanned device.
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

// The error_code overload does not throw: a path that cannot be examined counts as absent.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The scanned device each COM number stands for: the present devices in order, on the
// numbers that no variable takes, so that a variable never hides a device of this machine.
std::vector<std::optional<std::size_t>> DeviceSlots(std::size_t deviceCount) {
  std::vector<std::optional<std::size_t>> slots(static_cast<std::size_t>(TComPort::kMaxPorts));
  std::size_t next = 0;
  // With two devices and a variable on COM1, COM2 gets device 0 and COM3 device 1. Devices left
  // over after the last number get none.
  for (int number = 1; number <= TComPort::kMaxPorts && next < deviceCount; ++number) {
    if (!FromEnvironment(number)) {
      slots[static_cast<std::size_t>(number - 1)] = next++;
    }
  }
  return slots;
}

} // namespace

ComPortNames::ComPortNames(PortRoots roots) : m_roots(std::move(roots)) {}

std::optional<std::string> ComPortNames::DeviceOf(int number) const {
  // This check also keeps the index number - 1 within the slots below.
  if (number < 1 || number > TComPort::kMaxPorts) {
    return std::nullopt;
  }
  // The variable's device is returned whether or not it exists; only List looks at that.
  if (auto device = FromEnvironment(number)) {
    return device;
  }
#ifdef _WIN32
  // Windows numbers its ports itself; the device namespace reaches COM10 and above too.
  return "\\\\.\\COM" + std::to_string(number);
#endif
  const std::vector<SerialDevice> devices = ScanSerialDevices(m_roots);
  const std::optional<std::size_t> slot =
      DeviceSlots(devices.size())[static_cast<std::size_t>(number - 1)];
  if (!slot) {
    return std::nullopt;
  }
  return devices[*slot].path;
}

#ifdef _WIN32
std::vector<ComPortEntry> ComPortNames::List() const {
  std::vector<ComPortEntry> entries(static_cast<std::size_t>(TComPort::kMaxPorts));
  int highest = 0;
  for (int number = 1; number <= TComPort::kMaxPorts; ++number) {
    ComPortEntry& entry = entries[static_cast<std::size_t>(number - 1)];
    entry.name = "COM" + std::to_string(number);
    if (auto device = FromEnvironment(number)) {
      entry.description = *device;
      entry.identity = "path:" + *device;
      entry.device = std::move(*device);
      // The loop counts upwards, so plain assignment keeps the maximum; the second loop takes
      // numbers in any order and needs std::max.
      highest = number;
    }
  }
  for (const ListedComPort& listed : ListedComPorts()) {
    if (listed.number < 1 || listed.number > TComPort::kMaxPorts) {
      continue;
    }
    ComPortEntry& entry = entries[static_cast<std::size_t>(listed.number - 1)];
    // A device already filled in stays, so a variable wins over the driver's entry for the same
    // number.
    if (entry.device.empty()) {
      // The dereference holds because the number was checked above and the Windows branch of
      // DeviceOf has a value for each number in range.
      entry.device = *DeviceOf(listed.number);
      entry.description = listed.driver;
      entry.identity = "path:" + entry.device;
      highest = std::max(highest, listed.number);
    }
  }
  entries.resize(static_cast<std::size_t>(highest));
  return entries;
}
#else
std::vector<ComPortEntry> ComPortNames::List() const {
  const std::vector<SerialDevice> devices = ScanSerialDevices(m_roots);
  const std::vector<std::optional<std::size_t>> slots = DeviceSlots(devices.size());
  std::vector<ComPortEntry> entries;
  int highest = 0;
  for (int number = 1; number <= TComPort::kMaxPorts; ++number) {
    const auto index = static_cast<std::size_t>(number - 1);
    ComPortEntry entry;
    entry.name = "COM" + std::to_string(number);
    bool present = false;
    if (auto device = FromEnvironment(number)) {
      present = Exists(*device) || IsNetworkPortName(*device);
      entry.description = *device;
      // The empty identity keeps FindIdentity from matching a device that is absent. It is built
      // before the next line moves the string away.
      entry.identity = present ? "path:" + *device : "";
      entry.device = std::move(*device);
    } else if (slots[index]) {
      const SerialDevice& found = devices[*slots[index]];
      present = true;
      entry.device = found.path;
      entry.byId = found.byId;
      entry.adapter = DescribeAdapter(found);
      entry.description = found.name + (entry.adapter.empty() ? "" : "  " + entry.adapter);
      entry.identity = found.identity;
      entry.byPath = found.byPath;
      entry.socket = found.socket;
    }
    entries.push_back(std::move(entry));
    if (present) {
      highest = number;
    }
  }
  // Cuts the tail only: with COM1 and COM4 present, four entries remain, and COM2 and COM3 are
  // there as gaps.
  entries.resize(static_cast<std::size_t>(highest));
  return entries;
}
#endif

std::optional<ComPortEntry> ComPortNames::FindIdentity(std::string_view identity) const {
  if (identity.empty()) {
    return std::nullopt;
  }
  for (ComPortEntry& entry : List()) {
    if (SameAdapter(identity, entry.identity, entry.socket)) {
      // List's temporary vector lives until the loop ends, so the entry can be moved out of it.
      // With several matches the lowest number wins.
      return std::move(entry);
    }
  }
  return std::nullopt;
}

std::optional<std::string> ComPortNames::Resolve(std::string_view nameOrPath) const {
  if (nameOrPath.size() > 3) {
    std::string prefix(nameOrPath.substr(0, 3));
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto number = ParseDecimal(nameOrPath.substr(3));
    if (prefix == "COM" && number) {
      // Clamped before the cast so that a huge number cannot turn negative: COM4000000000 becomes
      // 1000, which DeviceOf turns down as out of range.
      return DeviceOf(static_cast<int>(std::min(*number, 1000U)));
    }
  }
  if (nameOrPath.empty()) {
    return std::nullopt;
  }
  // A path is handed back unchecked; only bare names are tested for existence.
  if (nameOrPath.find('/') != std::string_view::npos) {
    return std::string(nameOrPath);
  }
  // A bare device name such as "ttyUSB0", or a stable one such as "usb-FTDI_...-port0" or
  // the socket's "pci-0000:00:14.0-usb-0:2:1.0-port0".
  for (const fs::path& folder :
       {m_roots.dev, m_roots.dev / "serial" / "by-id", m_roots.dev / "serial" / "by-path"}) {
    if (const fs::path inFolder = folder / nameOrPath; Exists(inFolder)) {
      return inFolder.string();
    }
  }
  return std::nullopt;
}

} // namespace dz
