#include "platform/state_folder.h"

#include <cstdlib>
#include <sys/stat.h>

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
  if (folder.empty()) {
    return std::nullopt;
  }
  std::error_code error;
  if (fs::is_directory(folder, error)) {
    return folder;
  }
  fs::create_directories(folder.parent_path(), error);
  // Unsaved texts and old file contents are nobody else's business (on Windows the user's
  // profile folder is already private to the user).
#ifdef _WIN32
  const bool made = fs::create_directory(folder, error);
#else
  const bool made = ::mkdir(folder.c_str(), 0700) == 0;
#endif
  if (!made && !fs::is_directory(folder, error)) {
    return std::nullopt;
  }
  return folder;
}

} // namespace dz
