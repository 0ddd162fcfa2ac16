#pragma once

// Which device a COM name stands for. COMn is $DIZAZUZ_COMn when that is set, else the
// n-th present serial device in the order /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS* (natural
// order within each; a ttyS counts only when it has a UART). A device is present when it
// opens, or when opening fails because it is in use or not permitted (EBUSY, EACCES).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

struct ComPortEntry {
  std::string name;   // "COM1"
  std::string device; // "/dev/ttyUSB0"; empty for a number without a present device
};

class ComPortNames {
public:
  // Tells whether a ttyS device has a UART behind it.
  using UartProbe = std::function<bool(const std::filesystem::path& device)>;

  // `devRoot` and `hasUart` are replaceable for tests; the defaults are the real ones.
  explicit ComPortNames(std::filesystem::path devRoot = "/dev", UartProbe hasUart = {});

  // The device of COMn (n from 1), or nothing when there is none.
  [[nodiscard]] std::optional<std::string> DeviceOf(int number) const;
  // "COM1" ... up to the highest present COMn (at most COM20), every number in between
  // included; empty when none is present.
  [[nodiscard]] std::vector<ComPortEntry> List() const;
  // A device path for "COMn" (any letter case) or for a path given as it stands.
  [[nodiscard]] std::optional<std::string> Resolve(std::string_view nameOrPath) const;

private:
  [[nodiscard]] std::vector<std::string> ScanDevices() const;
  std::filesystem::path m_devRoot;
  UartProbe m_hasUart;
};

// The names the port selector offers: "COM1" ... "COMn" (see ComPortNames::List).
void ListComPorts(std::vector<std::string>& list);

} // namespace dz
