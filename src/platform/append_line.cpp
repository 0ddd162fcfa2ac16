#include "platform/append_line.h"

#include "platform/followed_links.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace dz {

namespace {

std::string Failure(const std::filesystem::path& file, std::string_view what) {
  return file.string() + ": " + std::string{what} + ": " + std::strerror(errno);
}

// Writes all of `bytes`; false with errno set when a write fails or writes nothing.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written == 0) {
      errno = ENOSPC;
    }
    if (written <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

} // namespace

std::string AppendLine(const std::filesystem::path& file, std::string_view line) {
  std::string whole{line};
  whole += '\n';
  // Resolved here, with the kernel's rule for shared folders whatever the machine's
  // setting, so that what is opened is the file itself and no link planted after.
  const FollowedPath followed = FollowLinks(file);
  if (followed.refused) {
    return file.string() + ": " + RefusedLinkError(*followed.refused).message();
  }
  const UniqueFd fd{
      ::open(followed.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644)};
  if (!fd.Valid()) {
    return Failure(file, "could not be opened for appending");
  }
  // Every writer takes the lock, whatever its line's length: a short line from one
  // process must not land inside the long line another is writing in parts.
  while (::flock(fd.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      return Failure(file, "could not be locked");
    }
  }
  // Under the lock the end cannot move, so a line cut short by a full disk is taken back
  // whole: otherwise the next run's line would be glued onto the half one.
  struct stat before {};
  if (::fstat(fd.Get(), &before) != 0) {
    return Failure(file, "could not be examined");
  }
  if (!WriteAll(fd.Get(), whole)) {
    std::string failure = Failure(file, "could not be written");
    while (::ftruncate(fd.Get(), before.st_size) != 0 && errno == EINTR) {
    }
    return failure;
  }
  return {}; // the lock goes with the descriptor
}

} // namespace dz
