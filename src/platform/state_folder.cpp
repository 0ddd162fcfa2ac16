#include "platform/state_folder.h"
#include "common/quoted_input.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace dz {

namespace fs = std::filesystem;

fs::path StateFolder() {
#ifdef _WIN32
  // The user's own, not roaming: unsaved texts belong to this machine.
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local != nullptr && fs::path(local).is_absolute()) {
    return fs::path(local) / "dizazuz";
  }
  return {};
#else
  // The XDG rules ignore a relative value: it would move with the working folder.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && fs::path(state).is_absolute()) {
    return fs::path(state) / "dizazuz";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) {
    return fs::path(home) / ".local" / "state" / "dizazuz";
  }
  return {};
#endif
}

std::optional<fs::path> MadeStateFolder() {
  const fs::path folder = StateFolder();
  if (folder.empty() || MadePrivateFolder(folder)) {
    return std::nullopt;
  }
  return folder;
}

#ifdef _WIN32
// A folder in the user's profile is the user's alone already: it inherits the profile's
// access list.
std::optional<std::string> MadePrivateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) {
    return error ? error.message() : folder.string() + " is no folder";
  }
  return std::nullopt;
}
#else
std::optional<std::string> MadePrivateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::system_category().message(errno);
  }
  // A folder that was there already may have been made by another program, or by an
  // earlier version that let others in: it is made private again, or not used.
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    return std::system_category().message(errno);
  }
  if (!S_ISDIR(status.st_mode)) {
    return QuotedPath(folder) + " is no folder";
  }
  if (status.st_uid != ::geteuid()) {
    return QuotedPath(folder) + " belongs to another user";
  }
  if ((status.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
    return std::system_category().message(errno);
  }
  return std::nullopt;
}
#endif

} // namespace dz
