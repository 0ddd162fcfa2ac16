// The network ports kept in the settings store, from a store file with any bytes.
// - Reading never fails on a readable file and never gives more than the allowed number
//   of ports.
// - Every port read has a name and a URL that parses as a network port.

#include "comm/network_port.h"
#include "comm/network_port_list.h"
#include "fuzz_files.h"
#include "platform/settings_store.h"

using dz::fuzz::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static dz::fuzz::ScratchDir dir;
  const auto file = dir.File("DIZAZUZ32.reg");
  dz::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  const dz::TnRegistry store(file);
  const std::vector<dz::NetworkPortEntry> ports = dz::ReadNetworkPorts(store);
  if (ports.size() > static_cast<std::size_t>(dz::kMaxNetworkPorts)) {
    Finding("more stored network ports than allowed");
  }
  for (const dz::NetworkPortEntry& port : ports) {
    std::string error;
    if (port.name.empty() || !dz::ParseNetworkPort(port.url, error)) {
      Finding("a stored network port without a name or with a URL that does not parse");
    }
  }
  return 0;
}
