// The serial checks on Windows: groups on device nodes, ModemManager, brltty's udev rules
// and the holder found in /proc have no counterpart there, so they report nothing rather
// than something wrong. Whether the port opens is still checked over the port itself.

#include "comm/connection_check.h"

namespace dz {

CheckUser ThisUser() {
  return {};
}

std::optional<CheckLine> CheckModemManager(const CheckRoots& /*roots*/) {
  return std::nullopt;
}

std::vector<CheckLine> CheckSerialDevice(const SerialDevice& /*device*/,
                                         const CheckRoots& /*roots*/, const CheckUser& /*user*/) {
  return {};
}

} // namespace dz
