/*
 * Builds the message of a port failure and throws it as EComPort, or as EPortInUse when opening
 * meets EBUSY. For a refused open it looks up the group owning the device, so that the text can
 * tell the user which one to join.
 */
#include "comm/com_port_error.h"

#include "comm/com_port.h"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace dz {
namespace {

#ifdef _WIN32
// Windows grants a port by no group a user could join: say only what was refused.
std::string AccessHint(const std::string& device) {
  return " (no permission to use " + device + ")";
}
#else
// The name of the group that owns `device`, or empty when it cannot be found.
std::string OwningGroup(const std::string& device) {
  struct stat info {};
  if (stat(device.c_str(), &info) != 0) {
    return {};
  }
  // Holds the strings that the group entry points to, so the name is copied into the result before
  // this goes. An entry too big for it counts as not found.
  std::vector<char> scratch(16384);
  group entry{};
  group* found = nullptr;
  // An unknown group id is no error to this call: it returns 0 and leaves `found` null.
  if (getgrgid_r(info.st_gid, &entry, scratch.data(), scratch.size(), &found) != 0 ||
      found == nullptr) {
    return {};
  }
  return found->gr_name;
}

std::string AccessHint(const std::string& device) {
  const std::string group = OwningGroup(device);
  // Joining root is not advised; such a device gets the plain refusal.
  if (group.empty() || group == "root") {
    return " (no permission to use " + device + ")";
  }
  return " (no permission to use " + device + ": it is granted to the group \"" + group +
         "\"; add your user to it, for example with: sudo usermod -aG " + group +
         " $USER, then log in again)";
}
#endif

} // namespace

// `detail` is joined on without a space, so it must bring its own separator.
void RaiseComError(std::string_view text, int code, std::string_view detail) {
  throw EComPort(std::string(text) + std::to_string(code) + std::string(detail));
}

void RaiseOpenError(const std::string& device, std::string_view comName, int code) {
  std::string message = std::string(kOpenFailed) + std::to_string(code);
  if (device.empty()) {
    message += " (no serial device is known as " + std::string(comName) + ")";
  } else if (code == EACCES) {
    message += AccessHint(device);
  } else {
    message += " (" + device + ": " + std::generic_category().message(code) + ")";
  }
  if (code == EBUSY) {
    // Derived from EComPort, so handlers of the general type catch it too.
    throw EPortInUse(message);
  }
  throw EComPort(message);
}

} // namespace dz
