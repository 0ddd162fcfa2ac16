// A port name or URL as a user types it, a setting holds it or a command line gives it.
// - Parsing never crashes; a parsed network port has a host and a TCP port from 1 to
//   65535, and keeps the name as given.
// - Whatever a message repeats of it stays short and free of control characters.

#include "comm/network_port.h"
#include "common/quoted_input.h"
#include "fuzz_files.h"

#include <charconv>
#include <cstdint>

using dz::fuzz::Finding;

namespace {

bool ReadableShort(std::string_view shown, std::size_t limit) {
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20U || byte == 0x7FU) {
      return false;
    }
  }
  return shown.size() <= limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<dz::NetworkPort> port = dz::ParseNetworkPort(name, error);
  if (port) {
    unsigned number = 0;
    const std::string& service = port->service;
    const auto [end, failed] =
        std::from_chars(service.data(), service.data() + service.size(), number);
    if (failed != std::errc{} || end != service.data() + service.size() || number < 1 ||
        number > 65535) {
      Finding("a network port was parsed without a TCP port from 1 to 65535");
    }
    if (port->host.empty()) {
      Finding("a network port was parsed without a host");
    }
    if (port->url != name) {
      Finding("a parsed network port does not keep its name");
    }
    if (!dz::IsNetworkPortName(name)) {
      Finding("a parsed network port is not taken for one");
    }
  } else if (error.empty()) {
    Finding("a refused network port has no reason");
  }
  // Four bytes a character and an escape of four for a byte, then the length.
  constexpr std::size_t kMostShown = 4 * dz::kQuotedInputLimit + 40;
  if (!ReadableShort(dz::QuotedInput(name), kMostShown)) {
    Finding("quoted input is long or holds control characters");
  }
  return 0;
}
