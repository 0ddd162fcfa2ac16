#pragma once

// A port as it travels from the user's choice to the messages about it: the name the user
// gave (COM2, a /dev/serial/by-id name, a device path, a network port's URL or the name it
// is kept under) and what that name stood for when it was chosen. Messages name the port
// by the former; the line is opened on the latter.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace dz {

struct DisplayPort {
  std::string name;   // as the user gave it
  std::string target; // a device path or a network port URL; empty: the COM name's device now
  bool operator==(const DisplayPort&) const = default;
};

// The port COM`index + 1` (index 0 is COM1), its device looked up when the line opens.
DisplayPort ComPortNumbered(int index);

// n for a name "COMn" (any letter case, n from 1 to TComPort::kMaxPorts, the ports the
// program numbers); nothing for any other name. The one reader of COM names.
std::optional<int> ComNumberOf(std::string_view name);

// Equal for two names of one device: a local device by the file its path ends at, links
// followed (COM1 and its by-id link, or two links to one pseudo-terminal), a network port
// by its scheme, host and port number. Empty when the port has no target.
std::string SameDeviceKey(const DisplayPort& port);

// The first two ports of `ports` that name one device, as their positions; nothing when
// every port is a device of its own.
std::optional<std::pair<std::size_t, std::size_t>>
FindSameDevice(std::span<const DisplayPort> ports);

} // namespace dz
