#include "comm/port_names.h"

#include "comm/com_port.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// The device families in the order their members are numbered.
constexpr std::string_view kFamilies[] = {"ttyUSB", "ttyACM", "ttyS"};
constexpr std::size_t kSerialFamily = 2;

struct Candidate {
  std::size_t family;
  unsigned number;
  fs::path path;
};

std::optional<unsigned> ParseNumber(std::string_view digits) {
  unsigned value = 0;
  const auto* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<Candidate> AsCandidate(const fs::path& path) {
  const std::string name = path.filename().string();
  for (std::size_t family = 0; family < std::size(kFamilies); ++family) {
    const std::string_view prefix = kFamilies[family];
    if (name.starts_with(prefix)) {
      if (const auto number = ParseNumber(std::string_view(name).substr(prefix.size()))) {
        return Candidate{family, *number, path};
      }
    }
  }
  return std::nullopt;
}

// Present: it opens, or it is held by another program or not permitted to this user.
bool IsPresent(const fs::path& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  return errno == EACCES || errno == EBUSY;
}

// The kernel creates every ttyS it might drive; the type it reports (0 = unknown) tells
// which of them has a UART. sysfs answers without opening the device; without sysfs the
// driver is asked, and a device this user may not open counts.
bool HasUartByDefault(const fs::path& device) {
  std::ifstream typeFile(fs::path("/sys/class/tty") / device.filename() / "type");
  int type = 0;
  if (typeFile >> type) {
    return type != 0;
  }
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno == EACCES || errno == EBUSY;
  }
  serial_struct info{};
  const bool known = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  close(fd);
  return known;
}

std::optional<std::string> FromEnvironment(int number) {
  const std::string variable = "DIZAZUZ_COM" + std::to_string(number);
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

} // namespace

ComPortNames::ComPortNames(std::filesystem::path devRoot, UartProbe hasUart)
    : m_devRoot(std::move(devRoot)), m_hasUart(hasUart ? std::move(hasUart) : HasUartByDefault) {}

std::vector<std::string> ComPortNames::ScanDevices() const {
  std::vector<Candidate> candidates;
  std::error_code error;
  for (fs::directory_iterator entry(m_devRoot, error), end; !error && entry != end;
       entry.increment(error)) {
    if (auto candidate = AsCandidate(entry->path())) {
      candidates.push_back(std::move(*candidate));
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.family != b.family ? a.family < b.family : a.number < b.number;
  });
  std::vector<std::string> devices;
  for (const Candidate& candidate : candidates) {
    if (candidate.family == kSerialFamily && !m_hasUart(candidate.path)) {
      continue;
    }
    if (IsPresent(candidate.path)) {
      devices.push_back(candidate.path.string());
    }
  }
  return devices;
}

std::optional<std::string> ComPortNames::DeviceOf(int number) const {
  if (number < 1 || number > TComPort::kMaxPorts) {
    return std::nullopt;
  }
  if (auto device = FromEnvironment(number)) {
    return device;
  }
  const std::vector<std::string> devices = ScanDevices();
  if (static_cast<std::size_t>(number) > devices.size()) {
    return std::nullopt;
  }
  return devices[static_cast<std::size_t>(number - 1)];
}

std::vector<ComPortEntry> ComPortNames::List() const {
  const std::vector<std::string> devices = ScanDevices();
  std::vector<ComPortEntry> entries;
  int highest = 0;
  for (int number = 1; number <= TComPort::kMaxPorts; ++number) {
    const auto index = static_cast<std::size_t>(number - 1);
    ComPortEntry entry{"COM" + std::to_string(number), {}};
    bool present = false;
    if (auto device = FromEnvironment(number)) {
      present = IsPresent(*device);
      entry.device = std::move(*device);
    } else if (index < devices.size()) {
      present = true;
      entry.device = devices[index];
    }
    entries.push_back(std::move(entry));
    if (present) {
      highest = number;
    }
  }
  entries.resize(static_cast<std::size_t>(highest));
  return entries;
}

std::optional<std::string> ComPortNames::Resolve(std::string_view nameOrPath) const {
  if (nameOrPath.size() > 3) {
    std::string prefix(nameOrPath.substr(0, 3));
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto number = ParseNumber(nameOrPath.substr(3));
    if (prefix == "COM" && number) {
      return DeviceOf(static_cast<int>(std::min(*number, 1000U)));
    }
  }
  if (nameOrPath.empty()) {
    return std::nullopt;
  }
  if (nameOrPath.find('/') != std::string_view::npos) {
    return std::string(nameOrPath);
  }
  // A bare device name such as "ttyUSB0".
  const fs::path inRoot = m_devRoot / nameOrPath;
  std::error_code error;
  if (fs::exists(inRoot, error)) {
    return inRoot.string();
  }
  return std::nullopt;
}

void ListComPorts(std::vector<std::string>& list) {
  list.clear();
  for (const ComPortEntry& entry : ComPortNames().List()) {
    list.push_back(entry.name);
  }
}

} // namespace dz
