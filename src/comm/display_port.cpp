/*
 * Converts between COM numbers and port names and finds ports that name one device. FindSameDevice
 * compares the keys SameDeviceKey makes from the targets, so a port without a target has an empty
 * key and matches nothing.
 */
#include "comm/display_port.h"

#include "comm/com_port.h"
#include "comm/network_port.h"
#include "common/strings.h"

#include <filesystem>
#include <map>

namespace dz {

DisplayPort ComPortNumbered(int index) {
  return DisplayPort{.name = "COM" + std::to_string(index + 1), .target = {}};
}

std::optional<int> ComNumberOf(std::string_view name) {
  if (name.size() < 4 || UpperCaseAscii(name.substr(0, 3)) != "COM") {
    return std::nullopt;
  }
  const std::optional<unsigned> number = ParseDecimal(name.substr(3));
  // The result counts from 1 while ComPortNumbered counts from 0: "COM2" gives 2 here, and index 1
  // there.
  if (!number || *number == 0 || *number > static_cast<unsigned>(TComPort::kMaxPorts)) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

std::string SameDeviceKey(const DisplayPort& port) {
  const std::string& target = port.target;
  if (target.empty()) {
    return {};
  }
  if (IsNetworkPortName(target)) {
    std::string error;
    if (const std::optional<NetworkPort> address = ParseNetworkPort(target, error)) {
      const char* scheme = address->kind == NetworkPort::Kind::Raw ? "socket" : "rfc2217";
      // Host names ignore case, so "box" and "BOX" must give one key.
      return std::string(scheme) + "://" + UpperCaseAscii(address->host) + ":" + address->service;
    }
    return target;
  }
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(target, error);
  // A path that cannot be resolved, such as that of an unplugged device, is compared as written.
  return error ? target : real.string();
}

std::optional<std::pair<std::size_t, std::size_t>>
FindSameDevice(std::span<const DisplayPort> ports) {
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const std::string key = SameDeviceKey(ports[i]);
    if (key.empty()) {
      continue;
    }
    const auto [where, added] = seen.emplace(key, i);
    if (!added) {
      return std::pair{where->second, i};
    }
  }
  return std::nullopt;
}

} // namespace dz
