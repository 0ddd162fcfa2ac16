#pragma once

// The network ports the user keeps in the settings store (Preferences edits them), and the
// list of all ports that the window's selector and "dizazuz-cli ports" show: the local
// ports first, then the network ports under the names the user gave them.

#include "comm/port_names.h"
#include "platform/settings_store.h"

#include <span>
#include <string>
#include <vector>

namespace dz {

struct NetworkPortEntry {
  std::string name; // as the user calls it, e.g. "Hall 3"
  std::string url;  // rfc2217://HOST:PORT or socket://HOST:PORT
  bool operator==(const NetworkPortEntry&) const = default;
};

inline constexpr int kMaxNetworkPorts = 20;

// The stored ports in order; entries without a name or with a URL that is not a network
// port are left out.
std::vector<NetworkPortEntry> ReadNetworkPorts(const TnRegistry& store);
// Replaces the stored list (at most kMaxNetworkPorts). Raises SettingsError.
void WriteNetworkPorts(TnRegistry& store, std::span<const NetworkPortEntry> ports);

// A network port as the selector lists it; its identity keeps the choice across restarts.
ComPortEntry SelectorEntry(const NetworkPortEntry& port);

// Adds the network ports of the user's settings store after `ports` (none when the store
// cannot be read).
void AppendNetworkPorts(std::vector<ComPortEntry>& ports);

// The local ports, then the network ports.
std::vector<ComPortEntry> ListAllPorts();

} // namespace dz
