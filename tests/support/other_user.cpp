/*
 * Runs programs as the user nobody through setpriv and prepares folders that different users can
 * reach. Both need root in practice, which CanActAsNobody checks along with the account and an
 * executable setpriv.
 */
#include "support/other_user.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dz::test {
namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";

} // namespace

bool CanActAsNobody() {
  return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr && ::access(kSetpriv, X_OK) == 0;
}

uid_t NobodyUid() {
  const passwd* user = ::getpwnam("nobody");
  return user != nullptr ? user->pw_uid : 65534;
}

bool RunAsNobody(const std::vector<std::string>& args) {
  const passwd* user = ::getpwnam("nobody");
  if (user == nullptr) {
    return false;
  }
  // The closing "--" ends setpriv's own options, so dashes in `args` reach the program.
  std::vector<std::string> all{kSetpriv, "--reuid=" + std::to_string(user->pw_uid),
                               "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "--"};
  all.insert(all.end(), args.begin(), args.end());
  // The pointers lead into the strings of `all`, which must stay unchanged until the spawn
  // returns.
  std::vector<char*> argv;
  for (std::string& arg : all) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, kSetpriv, nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path SharedFolder(const std::filesystem::path& parent, const std::string& name,
                                   uid_t owner) {
  // Adds only search permission, so 0700 becomes 0711; the walk ends before the root directory.
  for (std::filesystem::path up = parent; up.has_relative_path(); up = up.parent_path()) {
    struct stat status {};
    if (::stat(up.c_str(), &status) == 0) {
      ::chmod(up.c_str(), (status.st_mode & 07777) | 0111);
    }
  }
  const std::filesystem::path folder = parent / name;
  std::filesystem::create_directories(folder);
  // A group of -1 leaves the group alone; a failed chown yields an empty path.
  if (::chown(folder.c_str(), owner, static_cast<gid_t>(-1)) != 0) {
    return {};
  }
  ::chmod(folder.c_str(), 01777);
  return folder;
}

} // namespace dz::test
