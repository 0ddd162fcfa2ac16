/*
 * The content goes to a uniquely named sibling of the target, and each later step runs only if
 * nothing before it failed, so the rename is reached with complete, flushed bytes or not at all.
 * The first error is the one returned.
 */
#include "platform/replace_file.h"

#include "platform/unique_fd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace dz {
namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write of zero bytes sets no errno, so EIO gives LastError() a reason to report.
      if (written == 0) {
        errno = EIO;
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::error_code LastError() { return {errno, std::generic_category()}; }

} // namespace

std::error_code ReplaceFileContents(const std::filesystem::path& target, std::string_view content,
                                    mode_t newFileMode) {
  struct stat old {};
  // The mask drops the file type: 0100644 becomes 0644.
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode;

  std::string temporary = target.string() + ".XXXXXX";
  UniqueFd fd{::mkostemp(temporary.data(), O_CLOEXEC)};
  if (!fd.Valid()) {
    return LastError();
  }
  std::error_code failure;
  if (!WriteAll(fd.Get(), content) || ::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0) {
    failure = LastError();
  }
  // Closing happens even after a failure, but cannot replace the earlier reason.
  if (!fd.Close() && !failure) {
    failure = LastError();
  }
  if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = LastError();
  }
  if (failure) {
    ::unlink(temporary.c_str());
  }
  return failure;
}

} // namespace dz
