#pragma once

// The serial devices of this machine as sysfs and /dev/serial/by-id describe them. Nothing
// here opens a device: opening a terminal raises DTR and RTS, which resets some boards.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Where the system's views of devices are mounted; tests hand in a fake tree.
struct PortRoots {
  std::filesystem::path sys = "/sys";
  std::filesystem::path dev = "/dev";
};

struct SerialDevice {
  std::string name;         // "ttyUSB0"
  std::string path;         // "/dev/ttyUSB0"
  std::string byId;         // "/dev/serial/by-id/usb-FTDI_..."; empty where there is none
  std::string byPath;       // "/dev/serial/by-path/...": names the socket, not the adapter
  std::string socket;       // "1-1.2": where a USB adapter is plugged in; else empty
  std::string manufacturer; // of a USB adapter, as it reports itself; else empty
  std::string product;
  std::string serial;
  // Finds the same adapter again after it was unplugged and plugged back, in another
  // socket too when its serial number is its own; where two present adapters report one
  // serial number (or none), the socket tells them apart ("...@1-1.3"). Never empty.
  std::string identity;
};

// The present devices in numbering order: /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS* (natural
// order within each). A ttyS counts only where sysfs reports a UART behind it. A device
// counts when sysfs lists it with hardware behind it or a by-id link names it, and its
// node exists under the /dev root.
std::vector<SerialDevice> ScanSerialDevices(const PortRoots& roots);

// "FTDI FT232R USB UART (A10K3XYZ)": what the adapter says it is; empty where it says
// nothing.
std::string DescribeAdapter(const SerialDevice& device);

// Whether `chosen`, an identity taken earlier, names `identity` of a port present now at
// `socket`: the same identity, or the one an adapter had while a twin of it was present.
bool SameAdapter(std::string_view chosen, std::string_view identity, std::string_view socket);

#ifdef _WIN32
struct ListedComPort {
  int number = 0;     // 5 for COM5
  std::string driver; // the driver's own name for it: "\Device\Serial4"
};

// The COM ports the serial drivers of this Windows machine list, in no particular order.
std::vector<ListedComPort> ListedComPorts();
#endif

} // namespace dz
