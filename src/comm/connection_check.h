#pragma once

// The checks behind "doctor" and Check Connection: what keeps a serial or network port
// from reaching a display, each as ok, warning or failed with what to do about it. The
// system is read through roots (sysfs, /dev, /proc, the udev rule folders) and the user's
// groups are given, so that tests hand in prepared trees and identities.

#include "comm/line_factory.h"
#include "comm/network_port.h"
#include "comm/port_scan.h"
#include "platform/tick_source.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace dz {

#ifdef _WIN32
// Windows has no numeric users and groups to check; the serial checks there find nothing.
using uid_t = unsigned int;
using gid_t = unsigned int;
#endif

enum class CheckResult { Ok, Warning, Failed };

struct CheckLine {
  std::string name; // what was checked: "access to /dev/ttyUSB0"
  CheckResult result = CheckResult::Ok;
  std::string detail; // what was found
  std::string advice; // what to do; empty when nothing is to be done
};

struct CheckRoots {
  PortRoots ports; // sysfs and /dev
  std::filesystem::path proc = "/proc";
  std::vector<std::filesystem::path> rules{"/etc/udev/rules.d", "/run/udev/rules.d",
                                           "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
};

// Who the checks are made for.
struct CheckUser {
  uid_t uid = 0;
  std::vector<gid_t> groups; // the primary group and the supplementary ones
  std::function<std::string(gid_t)> groupName;
};

// A check of `name` that has found nothing wrong yet.
CheckLine NamedCheck(std::string name);

// The user running this process.
CheckUser ThisUser();

// Whether ModemManager runs, and if so whether a udev rule keeps it off serial adapters;
// nothing where the system has no ModemManager (Windows).
std::optional<CheckLine> CheckModemManager(const CheckRoots& roots);

// For one device: the user's access to it, brltty's udev rules claiming its adapter, and
// the process that holds it. Nothing on Windows, which has none of these to check.
std::vector<CheckLine> CheckSerialDevice(const SerialDevice& device, const CheckRoots& roots,
                                         const CheckUser& user);

// For a network port: the name lookup, the connection, and what the server speaks (telnet
// with RFC 2217, raw TCP or TLS) against what the port's name asks for. The line settings
// and the identification are the caller's, over the port itself.
std::vector<CheckLine> CheckNetworkPort(const NetworkPort& port, TickSource& ticks);

[[nodiscard]] std::string_view ResultWord(CheckResult result);

} // namespace dz

namespace dz {

class NationalStringList;
class UiServices;
struct DisplayPort;

// Over the port itself: whether it opens with the display's line settings (a device
// server must take them and answer with them), and what an identify request brings back.
// A raised `stop` cuts the identification short between its attempts.
std::vector<CheckLine> CheckLineAndDisplay(const DisplayPort& port, UiServices& ui,
                                           const NationalStringList& catalog, TickSource& ticks,
                                           const LineFactory& lines = OpenSystemLine,
                                           const std::atomic<bool>* stop = nullptr);

// The device `target` names among those present, else one made of the path alone.
SerialDevice DeviceNamed(const std::string& target, const CheckRoots& roots);

// Every check of `port` in order, each handed to `line` as it is made: the way to it (the
// serial device and ModemManager, or the network server), then, once nothing on the way
// has failed, the port itself and the display on it.
void CheckPort(const DisplayPort& port, UiServices& ui, const NationalStringList& catalog,
               TickSource& ticks, const std::function<void(const CheckLine&)>& line,
               const LineFactory& lines = OpenSystemLine, const std::atomic<bool>* stop = nullptr);

} // namespace dz
