/*
 * Asks the kernel through /proc for the running program's own path, whatever name or folder it was
 * started from.
 */
#include "platform/executable_dir.h"

#include <system_error>

namespace dz {

std::filesystem::path ExecutableDir() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) {
    return std::filesystem::current_path(error);
  }
  return executable.parent_path();
}

} // namespace dz
