/*
 * Chooses the line by the device's name alone: network port names get a NetworkLine, everything
 * else a SerialDeviceLine.
 */
#include "comm/line_factory.h"

#include "comm/com_port.h"
#include "comm/com_port_error.h"
#include "comm/network_line.h"
#include "comm/network_port.h"
#include "comm/serial_device_line.h"

#include <cerrno>
#include <optional>

namespace dz {

std::unique_ptr<ByteLine> OpenSystemLine(const std::string& device, const std::string& name,
                                         TickSource& ticks) {
  if (!IsNetworkPortName(device)) {
    return std::make_unique<SerialDeviceLine>(device, name);
  }
  std::string error;
  std::optional<NetworkPort> address = ParseNetworkPort(device, error);
  if (!address) {
    // An address that does not parse is reported as EINVAL with the parser's reason, before any
    // connection is tried.
    throw EComPort(std::string(kOpenFailed) + std::to_string(EINVAL) + " (" +
                   ShortenedForMessage(device) + ": " + error + ")");
  }
  return std::make_unique<NetworkLine>(std::move(*address), ticks);
}

} // namespace dz
