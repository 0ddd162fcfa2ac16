/*
 * Asks the system for the effective user's name and the host name, with a number or an empty
 * string as the fallback.
 */
#include "platform/user_host.h"

#include <array>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace dz {

std::string UserName() {
  const uid_t uid = geteuid();
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return found->pw_name;
  }
  return std::to_string(uid);
}

std::string HostName() {
  std::array<char, 256> name{};
  // One byte fewer than the array holds is offered, so even a cut-off name ends in a zero.
  if (gethostname(name.data(), name.size() - 1) != 0) {
    return {};
  }
  return name.data();
}

} // namespace dz
