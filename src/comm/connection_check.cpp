#include "comm/connection_check.h"

#include "comm/display_job.h"
#include "comm/network_line.h"
#include "comm/port_holder.h"
#include "comm/tls_probe.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <grp.h>
#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <fstream>
#include <sstream>

namespace dz {

namespace fs = std::filesystem;

namespace {

CheckLine Named(std::string name) {
  CheckLine line;
  line.name = std::move(name);
  return line;
}

// The overflow group: what a sandbox shows for a group it does not map.
constexpr gid_t kOverflowGid = 65534;

std::string FileText(const fs::path& file, std::size_t limit = 1 << 20) {
  std::ifstream in{file, std::ios::binary};
  std::string text(limit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(limit));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::vector<fs::path> RuleFiles(const CheckRoots& roots) {
  std::vector<fs::path> files;
  for (const fs::path& folder : roots.rules) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      if (it->path().extension() == ".rules") {
        files.push_back(it->path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Octal(mode_t mode) {
  std::ostringstream text;
  text << '0' << std::oct << (mode & 0777U);
  return text.str();
}

// Where the device's node is under the /dev root.
fs::path NodeOf(const SerialDevice& device, const CheckRoots& roots) {
  constexpr std::string_view kDev = "/dev/";
  return device.path.starts_with(kDev) ? roots.ports.dev / device.path.substr(kDev.size())
                                       : fs::path{device.path};
}

CheckLine Access(const SerialDevice& device, const CheckRoots& roots, const CheckUser& user) {
  CheckLine line = Named("access to " + device.path);
  const fs::path node = NodeOf(device, roots);
  struct stat info {};
  if (::stat(node.c_str(), &info) != 0) {
    line.result = CheckResult::Failed;
    line.detail = "the device is not there";
    line.advice = "plug the adapter in; \"dizazuz-cli ports\" lists the ports there are";
    return line;
  }
  const std::string group = user.groupName ? user.groupName(info.st_gid) : std::string{};
  const std::string shownGroup = group.empty() ? std::to_string(info.st_gid) : group;
  line.detail = "group " + shownGroup + ", mode " + Octal(info.st_mode);
  const bool member = std::ranges::find(user.groups, info.st_gid) != user.groups.end();
  const bool allowed =
      user.uid == 0 || (info.st_uid == user.uid && (info.st_mode & 0600U) == 0600U) ||
      (member && (info.st_mode & 0060U) == 0060U) || (info.st_mode & 0006U) == 0006U;
  if (allowed) {
    line.detail += user.uid == 0 ? ", open to you as root"
                   : member      ? ", and you are in that group"
                                 : ", open to you";
    return line;
  }
  line.result = CheckResult::Failed;
  if (info.st_gid == kOverflowGid || group == "nogroup") {
    line.detail += ": its real group is hidden, as inside a sandbox (Flatpak)";
    line.advice = "give the sandbox the device (flatpak override --device=all), or run the "
                  "program outside the sandbox";
    return line;
  }
  line.detail += ", and you are not in group " + shownGroup;
  line.advice = "sudo usermod -aG " + shownGroup + " $USER, then log out and in again";
  return line;
}

// brltty ships rules that take every adapter of a few USB serial chips (CH340, CP210x) for
// a braille display, and its service then holds the port.
CheckLine Brltty(const SerialDevice& device, const CheckRoots& roots) {
  CheckLine line = Named("brltty and " + device.path);
  // The identity of a USB adapter begins "usb:VVVV:PPPP:".
  if (!device.identity.starts_with("usb:") || device.identity.size() < 14) {
    line.detail = "not a USB adapter";
    return line;
  }
  const std::string vendor = device.identity.substr(4, 4);
  const std::string product = device.identity.substr(9, 4);
  for (const fs::path& file : RuleFiles(roots)) {
    std::istringstream lines{FileText(file)};
    for (std::string rule; std::getline(lines, rule);) {
      if (rule.starts_with('#') || rule.find("brltty") == std::string::npos) {
        continue;
      }
      if (rule.find("\"" + vendor + "\"") != std::string::npos &&
          rule.find("\"" + product + "\"") != std::string::npos) {
        line.result = CheckResult::Failed;
        line.detail = file.string();
        line.detail.append(" gives adapters ").append(vendor).append(":").append(product);
        line.detail.append(" to brltty");
        line.advice = "without a braille display: sudo apt-get remove brltty (or comment out "
                      "that line), then plug the adapter in again";
        return line;
      }
    }
  }
  line.detail = "no brltty rule claims " + vendor + ":" + product;
  return line;
}

CheckLine Holder(const SerialDevice& device, const CheckRoots& roots) {
  CheckLine line = Named("who holds " + device.path);
  if (const std::optional<PortHolder> holder =
          FindPortHolder(NodeOf(device, roots).string(), roots.proc.string())) {
    line.result = CheckResult::Failed;
    line.detail = holder->program + " (process " + std::to_string(holder->pid) + ") holds it";
    line.advice = "end that program or let it give the port up";
    return line;
  }
  line.detail = "no process of yours holds it";
  return line;
}

} // namespace

CheckUser ThisUser() {
  CheckUser user;
  user.uid = ::geteuid();
  user.groups.push_back(::getegid());
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> more(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, more.data());
    more.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    user.groups.insert(user.groups.end(), more.begin(), more.end());
  }
  user.groupName = [](gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::array<char, 4096> buffer{};
    return ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
               ? std::string{found->gr_name}
               : std::string{};
  };
  return user;
}

CheckLine CheckModemManager(const CheckRoots& roots) {
  CheckLine line = Named("ModemManager");
  bool running = false;
  std::error_code error;
  for (fs::directory_iterator it(roots.proc, error), end; !error && it != end && !running;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) {
      running = FileText(it->path() / "comm", 64).starts_with("ModemManager");
    }
  }
  if (!running) {
    line.detail = "not running";
    return line;
  }
  for (const fs::path& file : RuleFiles(roots)) {
    if (FileText(file).find("ID_MM_DEVICE_IGNORE") != std::string::npos) {
      line.detail = "running; " + file.string() + " keeps it off serial adapters";
      return line;
    }
  }
  line.result = CheckResult::Warning;
  line.detail = "running, and no udev rule keeps it off serial adapters: it may probe a new "
                "adapter and hold the port for a while";
  line.advice = "sudo cp /usr/share/doc/dizazuz/60-dizazuz-serial.rules /etc/udev/rules.d/, "
                "then sudo udevadm control --reload && sudo udevadm trigger";
  return line;
}

std::vector<CheckLine> CheckSerialDevice(const SerialDevice& device, const CheckRoots& roots,
                                         const CheckUser& user) {
  return {Access(device, roots, user), Brltty(device, roots), Holder(device, roots)};
}

namespace {

CheckLine Lookup(const NetworkPort& port) {
  CheckLine line = Named("name lookup of " + port.ShownHost());
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int error = ::getaddrinfo(port.host.c_str(), port.service.c_str(), &hints, &found);
  if (error != 0) {
    line.result = CheckResult::Failed;
    line.detail = ::gai_strerror(error);
    line.advice = "check the host name, or give the server's address";
    return line;
  }
  int count = 0;
  for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
    ++count;
  }
  ::freeaddrinfo(found);
  line.detail = std::to_string(count) + (count == 1 ? " address" : " addresses");
  return line;
}

enum class Speaks { Telnet, Raw, Tls, Nothing };

// What the server says of its own within a moment: a telnet server opens its negotiation,
// a raw one and a TLS one say nothing; only a TLS greeting tells those two apart.
Speaks Listen(NetworkLine& line, const NetworkPort& port, TickSource& ticks) {
  TTimeout wait{ticks, 500};
  while (!wait.Expired()) {
    std::array<char, 8> first{};
    const ssize_t got = line.ReadSome(first.data(), first.size());
    if (got > 0) {
      return static_cast<unsigned char>(first[0]) == 0xFF ? Speaks::Telnet : Speaks::Raw;
    }
    if (got == 0) {
      return AnswersTls(port, ticks) ? Speaks::Tls : Speaks::Nothing;
    }
    ticks.SleepWaiting([&](std::uint32_t ms) { line.WaitReadable(ms); }, 50);
  }
  return AnswersTls(port, ticks) ? Speaks::Tls : Speaks::Raw;
}

CheckLine Protocol(Speaks speaks, const NetworkPort& port) {
  CheckLine line = Named("what " + port.ShownUrl() + " speaks");
  const bool wantsTelnet = port.kind == NetworkPort::Kind::Rfc2217;
  const std::string address = port.url.substr(port.url.find("://") + 3);
  switch (speaks) {
  case Speaks::Telnet:
    line.detail = "telnet";
    if (!wantsTelnet) {
      line.result = CheckResult::Warning;
      line.detail += ", but the port is named as raw TCP";
      line.advice = "name it rfc2217://" + address + " so that the line is set from here";
    }
    return line;
  case Speaks::Raw:
    line.detail = "raw TCP";
    if (wantsTelnet) {
      line.result = CheckResult::Failed;
      line.detail += ", not telnet with RFC 2217";
      line.advice =
          "name it socket://" + address + " and set the line (1200 baud, 8E1) on the server";
    }
    return line;
  case Speaks::Tls:
    line.result = CheckResult::Failed;
    line.detail = "TLS (an encrypted port, such as ser2net's ssl accepter)";
    line.advice = "use a plain port of the server (telnet(rfc2217) or tcp)";
    return line;
  case Speaks::Nothing:
    break;
  }
  line.result = CheckResult::Failed;
  line.detail = "the server closed the connection at once";
  line.advice = "another client may have the port: close it, or wait for it to let go";
  return line;
}

} // namespace

std::vector<CheckLine> CheckNetworkPort(const NetworkPort& port, TickSource& ticks) {
  std::vector<CheckLine> lines{Lookup(port)};
  if (lines.back().result == CheckResult::Failed) {
    return lines;
  }
  CheckLine connection = Named("connection to " + port.ShownUrl());
  NetworkPort raw = port;
  raw.kind = NetworkPort::Kind::Raw;
  try {
    NetworkLine line{raw, ticks};
    connection.detail = "made";
    lines.push_back(connection);
    lines.push_back(Protocol(Listen(line, port, ticks), port));
  } catch (const std::exception& error) {
    connection.result = CheckResult::Failed;
    connection.detail = error.what();
    connection.advice = "check that the server runs and serves this port, and that no "
                        "firewall is in the way";
    lines.push_back(connection);
  }
  return lines;
}

namespace {

// What the identification says, kept for the check's line.
class CollectedEvents final : public JobEvents {
public:
  explicit CollectedEvents(const std::atomic<bool>* stop) : m_stop(stop) {}
  void Info(std::string_view /*line*/) override {}
  void Error(std::string_view text, int /*code*/) override {
    if (first.empty()) {
      first = std::string{text};
    }
  }
  void Progress(int /*index*/, int /*count*/) override {}
  bool StopRequested() override { return m_stop != nullptr && *m_stop; }
  std::string first;

private:
  const std::atomic<bool>* m_stop;
};

std::string OneLine(std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) {
    text.erase(at, 1);
    text[at] = ' ';
  }
  std::ranges::replace(text, '\n', ' ');
  return text;
}

} // namespace

std::vector<CheckLine> CheckLineAndDisplay(const DisplayPort& port, UiServices& ui,
                                           const NationalStringList& catalog, TickSource& ticks,
                                           const LineFactory& lines,
                                           const std::atomic<bool>* stop) {
  CollectedEvents events{stop};
  TTdTexts texts{ui, catalog};
  const JobPlace place{port, ui, catalog, ticks, events, lines};
  const JobResult result = RunDisplayJob(place, JobKind::Detect, texts);
  CheckLine settings = Named("line settings of " + port.name);
  CheckLine identify = Named("identify request on " + port.name);
  if (!result.linkOpened) {
    settings.result = identify.result = CheckResult::Failed;
    settings.detail = OneLine(events.first);
    settings.advice = "see the checks above for why the port would not open";
    identify.detail = "not made: the port did not open";
    return {settings, identify};
  }
  settings.detail = "1200 baud, 8 data bits, even parity, 1 stop bit: set and taken";
  if (result.outcome == TransferOutcome::Done) {
    identify.detail =
        "the display answered: " + std::string{ProductRecord(texts.ProductIndex).Name};
    return {settings, identify};
  }
  identify.result = CheckResult::Failed;
  identify.detail = OneLine(events.first);
  identify.advice = "check that the display is switched on and its cable plugged in; "
                    "\"--trace FILE\" on detect shows every byte";
  return {settings, identify};
}

SerialDevice DeviceNamed(const std::string& target, const CheckRoots& roots) {
  std::error_code error;
  const fs::path real = fs::canonical(target, error);
  for (SerialDevice& device : ScanSerialDevices(roots.ports)) {
    if (device.path == target || (!error && device.path == real.string())) {
      return device;
    }
  }
  SerialDevice device;
  device.path = error ? target : real.string();
  device.name = fs::path{device.path}.filename().string();
  device.identity = device.path;
  return device;
}

void CheckPort(const DisplayPort& port, UiServices& ui, const NationalStringList& catalog,
               TickSource& ticks, const std::function<void(const CheckLine&)>& line,
               const LineFactory& lines, const std::atomic<bool>* stop) {
  const CheckRoots roots;
  std::vector<CheckLine> found;
  if (IsNetworkPortName(port.target)) {
    std::string error;
    if (const std::optional<NetworkPort> address = ParseNetworkPort(port.target, error)) {
      found = CheckNetworkPort(*address, ticks);
    }
  } else {
    found.push_back(CheckModemManager(roots));
    const std::vector<CheckLine> device =
        CheckSerialDevice(DeviceNamed(port.target, roots), roots, ThisUser());
    found.insert(found.end(), device.begin(), device.end());
  }
  bool failed = false;
  for (const CheckLine& each : found) {
    failed = failed || each.result == CheckResult::Failed;
    line(each);
  }
  // The port itself only once nothing on the way has failed: its open would only repeat why.
  if (!failed && (stop == nullptr || !*stop)) {
    for (const CheckLine& each : CheckLineAndDisplay(port, ui, catalog, ticks, lines, stop)) {
      line(each);
    }
  }
}

std::string_view ResultWord(CheckResult result) {
  switch (result) {
  case CheckResult::Ok:
    return "ok";
  case CheckResult::Warning:
    return "warning";
  case CheckResult::Failed:
    break;
  }
  return "failed";
}

} // namespace dz
