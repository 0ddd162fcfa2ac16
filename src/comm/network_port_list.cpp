/*
 * Keeps the user's network ports in the settings store as a count with numbered name and URL
 * pairs, and joins them to the local ports. Writing stores entries as given while reading filters
 * them, so an unusable entry can be written but does not come back.
 */
#include "comm/network_port_list.h"

#include "comm/network_port.h"
#include "platform/settings_keys.h"

#include <algorithm>

namespace dz {
namespace {

std::string Numbered(std::string_view name, int number) {
  return std::string(name) + std::to_string(number);
}

bool Usable(const NetworkPortEntry& port) {
  std::string error;
  return !port.name.empty() && port.name.find_first_of("\t\r\n") == std::string::npos &&
         ParseNetworkPort(port.url, error).has_value();
}

} // namespace

std::vector<NetworkPortEntry> ReadNetworkPorts(const TnRegistry& store) {
  // A missing count reads as 0 and one out of range is clamped, so a damaged value cannot stretch
  // the loop.
  const int count =
      std::clamp(store.ReadInteger(setting::kNetworkPorts).value_or(0), 0, kMaxNetworkPorts);
  std::vector<NetworkPortEntry> ports;
  for (int number = 1; number <= count; ++number) {
    NetworkPortEntry port{
        store.ReadString(Numbered(setting::kNetworkPortName, number)).value_or(""),
        store.ReadString(Numbered(setting::kNetworkPortUrl, number)).value_or("")};
    // Left-out entries leave no gap, so a position in the result need not match the stored number.
    if (Usable(port)) {
      ports.push_back(std::move(port));
    }
  }
  return ports;
}

void WriteNetworkPorts(TnRegistry& store, std::span<const NetworkPortEntry> ports) {
  const int count = std::min(static_cast<int>(ports.size()), kMaxNetworkPorts);
  const int before =
      std::clamp(store.ReadInteger(setting::kNetworkPorts).value_or(0), 0, kMaxNetworkPorts);
  // Covers the former numbers too: going from 5 ports to 3 overwrites numbers 4 and 5 with empty
  // strings.
  for (int number = 1; number <= std::max(count, before); ++number) {
    const bool kept = number <= count;
    const NetworkPortEntry empty;
    const NetworkPortEntry& port = kept ? ports[static_cast<std::size_t>(number - 1)] : empty;
    store.WriteString(Numbered(setting::kNetworkPortName, number), port.name);
    store.WriteString(Numbered(setting::kNetworkPortUrl, number), port.url);
  }
  store.WriteInteger(setting::kNetworkPorts, count);
}

ComPortEntry SelectorEntry(const NetworkPortEntry& port) {
  ComPortEntry entry;
  entry.name = port.name;
  entry.device = port.url;
  entry.description = port.url;
  // Built from the URL alone, so renaming a port keeps the user's choice and changing its URL
  // loses it.
  entry.identity = "net:" + port.url;
  return entry;
}

void AppendNetworkPorts(std::vector<ComPortEntry>& ports) {
  try {
    // The whole list is read before the first entry is added, so a SettingsError while reading
    // leaves `ports` as it was.
    for (const NetworkPortEntry& port : ReadNetworkPorts(TnRegistry())) {
      ports.push_back(SelectorEntry(port));
    }
  } catch (const SettingsError&) {
    // The store's own users report it; the local ports are still there to choose.
  }
}

std::vector<ComPortEntry> ListAllPorts() {
  std::vector<ComPortEntry> entries = ComPortNames().List();
  AppendNetworkPorts(entries);
  return entries;
}

} // namespace dz
