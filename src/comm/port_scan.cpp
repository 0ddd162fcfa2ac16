#include "comm/port_scan.h"

#include "common/strings.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>

namespace dz {
namespace {

namespace fs = std::filesystem;

// The device families in the order their members are numbered.
constexpr std::string_view kFamilies[] = {"ttyUSB", "ttyACM", "ttyS"};
constexpr std::size_t kUartFamily = 2;

// sysfs attributes are one short line; anything longer is not what is looked for.
constexpr std::size_t kMaxAttribute = 256;

struct Key {
  std::size_t family;
  unsigned number;
  auto operator<=>(const Key&) const = default;
};

std::optional<Key> KeyOf(std::string_view name) {
  for (std::size_t family = 0; family < std::size(kFamilies); ++family) {
    const std::string_view prefix = kFamilies[family];
    if (name.starts_with(prefix)) {
      if (const auto number = ParseDecimal(name.substr(prefix.size()))) {
        return Key{family, *number};
      }
    }
  }
  return std::nullopt;
}

// The first line of a sysfs attribute without its line end; empty when it cannot be read.
std::string Attribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line) || line.size() > kMaxAttribute) {
    return {};
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.pop_back();
  }
  // Printable text only: a descriptor string is whatever the adapter's maker put there.
  std::replace_if(
      line.begin(), line.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  return line;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The kernel creates every ttyS it might drive; the type it reports (0 = unknown) tells
// which of them has a UART.
bool HasUart(const fs::path& ttyDir) {
  const auto type = ParseDecimal(Attribute(ttyDir / "type"));
  return type && *type != 0;
}

// Device name to its link in /dev/serial/`folder`; of several links to one device, the
// first by name.
std::map<std::string, std::string> SerialLinks(const fs::path& devRoot, std::string_view folder) {
  std::map<std::string, std::string> links;
  std::error_code error;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(devRoot / "serial" / folder, error), end; !error && it != end;
       it.increment(error)) {
    entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end());
  for (const fs::path& link : entries) {
    std::error_code linkError;
    const fs::path target = fs::read_symlink(link, linkError);
    if (!linkError) {
      links.emplace(target.filename().string(), link.string());
    }
  }
  return links;
}

// Walks up from the tty's hardware to the USB interface and device it belongs to, and
// fills in what the adapter says of itself.
void DescribeUsb(const fs::path& sysRoot, const fs::path& ttyDir, SerialDevice& device) {
  std::error_code error;
  const fs::path root = fs::canonical(sysRoot, error);
  fs::path at = fs::canonical(ttyDir / "device", error);
  if (error) {
    return;
  }
  std::string interfaceNumber;
  for (; at.has_relative_path() && at != root && at.string().starts_with(root.string());
       at = at.parent_path()) {
    if (interfaceNumber.empty() && Exists(at / "bInterfaceNumber")) {
      interfaceNumber = Attribute(at / "bInterfaceNumber");
    }
    if (Exists(at / "idVendor")) {
      device.manufacturer = Attribute(at / "manufacturer");
      device.product = Attribute(at / "product");
      device.serial = Attribute(at / "serial");
      // Built by appends: GCC 12 at -O3 misreads `"literal" + std::string&&` (-Wrestrict).
      std::string where = device.serial;
      device.socket = at.filename().string();
      if (where.empty()) {
        where.append("@").append(device.socket);
      }
      device.identity.assign("usb:")
          .append(Attribute(at / "idVendor"))
          .append(":")
          .append(Attribute(at / "idProduct"))
          .append(":")
          .append(where)
          .append(":")
          .append(interfaceNumber);
      return;
    }
  }
}

// Adapters that report one identity between them (cheap ones share a serial number such
// as "0001") are told apart by their sockets, so that choosing one never reaches another.
void SeparateTwins(std::vector<SerialDevice>& devices) {
  std::map<std::string, int> counts;
  for (const SerialDevice& device : devices) {
    ++counts[device.identity];
  }
  for (SerialDevice& device : devices) {
    if (counts[device.identity] > 1 && !device.socket.empty()) {
      device.identity.append("@").append(device.socket);
    }
  }
}

} // namespace

std::vector<SerialDevice> ScanSerialDevices(const PortRoots& roots) {
  const fs::path classDir = roots.sys / "class" / "tty";
  const std::map<std::string, std::string> byId = SerialLinks(roots.dev, "by-id");
  const std::map<std::string, std::string> byPath = SerialLinks(roots.dev, "by-path");
  std::map<Key, std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(classDir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (const auto key = KeyOf(name); key && Exists(it->path() / "device")) {
      names.emplace(*key, name);
    }
  }
  for (const auto& [name, link] : byId) {
    if (const auto key = KeyOf(name)) {
      names.emplace(*key, name);
    }
  }
  std::vector<SerialDevice> devices;
  for (const auto& [key, name] : names) {
    const fs::path ttyDir = classDir / name;
    if ((key.family == kUartFamily && !HasUart(ttyDir)) || !Exists(roots.dev / name)) {
      continue;
    }
    SerialDevice device;
    device.name = name;
    device.path = (roots.dev / name).string();
    if (const auto link = byId.find(name); link != byId.end()) {
      device.byId = link->second;
    }
    if (const auto link = byPath.find(name); link != byPath.end()) {
      device.byPath = link->second;
    }
    DescribeUsb(roots.sys, ttyDir, device);
    if (device.identity.empty()) {
      device.identity = "tty:" + name;
    }
    devices.push_back(std::move(device));
  }
  SeparateTwins(devices);
  return devices;
}

bool SameAdapter(std::string_view chosen, std::string_view identity, std::string_view socket) {
  if (chosen.empty()) {
    return false;
  }
  if (chosen == identity) {
    return true;
  }
  // Chosen while a twin was present: the one in the same socket is it, once alone.
  return !socket.empty() && chosen.size() == identity.size() + 1 + socket.size() &&
         chosen.starts_with(identity) && chosen[identity.size()] == '@' && chosen.ends_with(socket);
}

std::string DescribeAdapter(const SerialDevice& device) {
  std::string text = device.manufacturer;
  if (!device.product.empty()) {
    text += (text.empty() ? "" : " ") + device.product;
  }
  if (!device.serial.empty()) {
    text += (text.empty() ? "(" : " (") + device.serial + ")";
  }
  return text;
}

} // namespace dz
