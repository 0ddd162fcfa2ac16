#pragma once

// Which device a COM name stands for. COMn is $DIZAZUZ_COMn when that is set, else the
// n-th present serial device as ScanSerialDevices lists them (port_scan.h). Listing reads
// sysfs and /dev only and never opens a device.

#include "comm/port_scan.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

struct ComPortEntry {
  std::string name;        // "COM1"
  std::string device;      // "/dev/ttyUSB0"; empty for a number without a present device
  std::string byId;        // the stable /dev/serial/by-id name, where one exists
  std::string adapter;     // "FTDI FT232R USB UART (A10K3XYZ)"; see DescribeAdapter
  std::string description; // "ttyUSB0  FTDI FT232R USB UART (A10K3XYZ)", or the device
  std::string identity;    // see SerialDevice::identity; empty where device is
  std::string byPath;      // the /dev/serial/by-path name of the socket, where one exists
  std::string socket;      // see SerialDevice::socket
};

class ComPortNames {
public:
  explicit ComPortNames(PortRoots roots = {});

  // The device of COMn (n from 1), or nothing when there is none.
  [[nodiscard]] std::optional<std::string> DeviceOf(int number) const;
  // "COM1" ... up to the highest present COMn (at most COM20), every number in between
  // included; empty when none is present.
  [[nodiscard]] std::vector<ComPortEntry> List() const;
  // A device path for "COMn" (any letter case), for a path given as it stands, or for a
  // bare name under /dev or /dev/serial/by-id.
  [[nodiscard]] std::optional<std::string> Resolve(std::string_view nameOrPath) const;
  // The present port whose adapter has `identity` (see SameAdapter), under the number it
  // has now.
  [[nodiscard]] std::optional<ComPortEntry> FindIdentity(std::string_view identity) const;

private:
  PortRoots m_roots;
};

} // namespace dz
