#include "platform/append_line.h"

#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

namespace dz {

namespace {

std::string Failure(const std::filesystem::path& file, std::string_view what) {
  return file.string() + ": " + std::string{what} + ": " + std::strerror(errno);
}

} // namespace

std::string AppendLine(const std::filesystem::path& file, std::string_view line) {
  std::string whole{line};
  whole += '\n';
  const UniqueFd fd{::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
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
  std::string_view rest = whole;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd.Get(), rest.data(), rest.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return Failure(file, "could not be written");
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return {}; // the lock goes with the descriptor
}

} // namespace dz
