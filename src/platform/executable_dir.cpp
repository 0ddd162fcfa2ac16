#include "platform/executable_dir.h"

#include <system_error>

#ifdef _WIN32
#include <string>
#include <windows.h>
#endif

namespace dz {

namespace {

std::filesystem::path Executable(std::error_code& error) {
#ifdef _WIN32
  (void)error; // GetModuleFileNameW reports through its result
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) {
      return {};
    }
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2); // a long path was cut
  }
#else
  return std::filesystem::read_symlink("/proc/self/exe", error);
#endif
}

} // namespace

std::filesystem::path ExecutableDir() {
  std::error_code error;
  const std::filesystem::path executable = Executable(error);
  if (error || executable.empty()) {
    return std::filesystem::current_path(error);
  }
  return executable.parent_path();
}

} // namespace dz
