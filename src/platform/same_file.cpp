/*
 * Compares two names by the file they reach, and makes a name absolute with its links resolved by
 * FileBehindLinks.
 */
#include "platform/same_file.h"

#include "platform/replacing_file.h"

#include <sys/stat.h>

namespace dz {

bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
#ifdef _WIN32
  // The library compares the volume and file index there.
  std::error_code error;
  return std::filesystem::equivalent(first, second, error) && !error;
#else
  struct stat a {};
  struct stat b {};
  // stat follows links, so a link matches its file; inode numbers repeat across file systems, so
  // the device must match too.
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#endif
}

std::string AbsoluteFileName(std::string_view name) {
  if (name.empty()) {
    return {};
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? std::string{name} : FileBehindLinks(absolute).lexically_normal().string();
}

} // namespace dz
