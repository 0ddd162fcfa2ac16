// The checks of the way to a serial device on Linux: the user's access to its node, the
// udev rules of brltty and ModemManager, and the process that holds it.

#include "comm/connection_check.h"
#include "comm/port_holder.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace dz {

namespace fs = std::filesystem;

namespace {

// The overflow group: what a sandbox shows for a group it does not map.
constexpr gid_t kOverflowGid = 65534;

// Reads at most `limit` bytes without asking for the size first, which suits /proc, where files
// report a size of 0. A file that cannot be opened gives an empty text, the same as an empty file.
std::string FileText(const fs::path& file, std::size_t limit = 1 << 20) {
  std::ifstream in{file, std::ios::binary};
  std::string text(limit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(limit));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// A folder that is missing or cannot be read is skipped through `error`, and the others are still
// searched. Directory order is unspecified, so the paths are sorted to make the file named in a
// report the same on each run; whole paths are compared, which puts /etc before /usr.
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
  // The mask drops the file type bits: a character device's 020660 is shown as "0660".
  text << '0' << std::oct << (mode & 0777U);
  return text.str();
}

// Where the device's node is under the /dev root.
fs::path NodeOf(const SerialDevice& device, const CheckRoots& roots) {
  // The prefix has to go before joining, because appending an absolute path to an fs::path
  // replaces the left side and the root would be lost. With a root of "/tmp/dev", "/dev/ttyUSB0"
  // becomes "/tmp/dev/ttyUSB0".
  constexpr std::string_view kDev = "/dev/";
  return device.path.starts_with(kDev) ? roots.ports.dev / device.path.substr(kDev.size())
                                       : fs::path{device.path};
}

CheckLine Access(const SerialDevice& device, const CheckRoots& roots, const CheckUser& user) {
  CheckLine line = NamedCheck("access to " + device.path);
  const fs::path node = NodeOf(device, roots);
  struct stat info {};
  if (::stat(node.c_str(), &info) != 0) {
    line.result = CheckResult::Failed;
    line.detail = "the device is not there";
    line.advice = "plug the adapter in; \"dizazuz-cli ports\" lists the ports there are";
    return line;
  }
  // Without a name, because no lookup was given or it found none, the group's number is shown.
  const std::string group = user.groupName ? user.groupName(info.st_gid) : std::string{};
  const std::string shownGroup = group.empty() ? std::to_string(info.st_gid) : group;
  line.detail = "group " + shownGroup + ", mode " + Octal(info.st_mode);
  const bool member = std::ranges::find(user.groups, info.st_gid) != user.groups.end();
  // Read and write must both be granted by the same class. For a group member, mode 0660 passes
  // since 0660 & 0060 is 0060, while 0640 leaves 0040 and does not.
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
  // Tested before the usermod advice, because joining the group shown here would not help when the
  // real one is hidden.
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
  CheckLine line = NamedCheck("brltty and " + device.path);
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
      // Both numbers must stand on the same line as "brltty", each in its own quotes, so that
      // digits inside a longer value do not match. The first such line settles the check.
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
  CheckLine line = NamedCheck("who holds " + device.path);
  if (const std::optional<PortHolder> holder =
          FindPortHolder(NodeOf(device, roots).string(), roots.proc.string())) {
    line.result = CheckResult::Failed;
    line.detail = holder->program + " (process " + std::to_string(holder->pid) + ") holds it";
    line.advice = "end that program or let it give the port up";
    return line;
  }
  // Limited to the user's own processes, since /proc shows the open files of other users'
  // processes only to a privileged reader.
  line.detail = "no process of yours holds it";
  return line;
}

} // namespace

CheckUser ThisUser() {
  CheckUser user;
  // The effective ids are taken because the kernel goes by them when a file is opened.
  user.uid = ::geteuid();
  // getgroups need not include the effective group, so it is added separately; a duplicate does no
  // harm to the membership search in Access.
  user.groups.push_back(::getegid());
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> more(static_cast<std::size_t>(count));
    // The list can change between the two calls. A failed second call returns -1, which empties
    // `more` and leaves just the effective group.
    const int got = ::getgroups(count, more.data());
    more.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    user.groups.insert(user.groups.end(), more.begin(), more.end());
  }
  user.groupName = [](gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::array<char, 4096> buffer{};
    // An unknown group returns 0 with `found` null, so both are tested. The name points into
    // `buffer` and must be copied before the lambda returns.
    return ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
               ? std::string{found->gr_name}
               : std::string{};
  };
  return user;
}

std::optional<CheckLine> CheckModemManager(const CheckRoots& roots) {
  CheckLine line = NamedCheck("ModemManager");
  bool running = false;
  std::error_code error;
  // Looks through the numbered folders of /proc, one per process, until a match is found. A
  // process that ends meanwhile gives an empty text and is passed over; an unreadable /proc ends
  // as "not running".
  for (fs::directory_iterator it(roots.proc, error), end; !error && it != end && !running;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) {
      // The kernel cuts names in comm to 15 characters, which "ModemManager" with its 12 fits, and
      // ends them with a newline, hence a prefix test rather than equality.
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
  // Just a Warning, as the port may well be free: CheckPort goes on to open it.
  line.result = CheckResult::Warning;
  line.detail = "running, and no udev rule keeps it off serial adapters: it may probe a new "
                "adapter and hold the port for a while";
  line.advice = "sudo cp /usr/share/doc/dizazuz/60-dizazuz-serial.rules /etc/udev/rules.d/, "
                "then sudo udevadm control --reload && sudo udevadm trigger";
  return line;
}

std::vector<CheckLine> CheckSerialDevice(const SerialDevice& device, const CheckRoots& roots,
                                         const CheckUser& user) {
  // A braced list is evaluated from left to right, so the lines come in this order. All three
  // checks run even if the first finds no device.
  return {Access(device, roots, user), Brltty(device, roots), Holder(device, roots)};
}

} // namespace dz
