/*
 * Opens a file first and judges it through the descriptor, so the checks and the later reads
 * concern the same file even if its name passes to another one in between. Reading builds on
 * opening and holds to the same size limit. A refusal returns nothing and leaves a reason where
 * the caller asked for one.
 */
#include "platform/own_files.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

std::optional<OwnFile> Refuse(std::string* why, std::string reason) {
  if (why != nullptr) {
    *why = std::move(reason);
  }
  return std::nullopt;
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "no regular file";
}

} // namespace

std::optional<OwnFile> OpenOwnFile(const std::filesystem::path& file, off_t maxSize,
                                   std::string* why) {
  // Non-blocking, so that a FIFO's open returns at once instead of waiting for a writer.
  UniqueFd fd{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (!fd.Valid()) {
    // With O_NOFOLLOW, open fails with ELOOP when the last part of the path is a link.
    return Refuse(why, errno == ELOOP ? std::string{"a symbolic link"} : std::strerror(errno));
  }
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0) {
    return Refuse(why, std::strerror(errno));
  }
  // The kind is settled before the size, as st_size says little about a device or a FIFO.
  if (!S_ISREG(status.st_mode)) {
    return Refuse(why, KindOf(status.st_mode));
  }
  if (status.st_uid != ::geteuid()) {
    return Refuse(why, "owned by another user (" + std::to_string(status.st_uid) + ")");
  }
  // A file of exactly `maxSize` bytes is still accepted.
  if (status.st_size > maxSize) {
    return Refuse(why, "too large (" + std::to_string(status.st_size) + " bytes)");
  }
  // Reads of a regular file never wait; the flag only had to keep the open from waiting.
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  return OwnFile{std::move(fd), status.st_size, status.st_mtime};
}

std::optional<std::string> ReadOwnFile(const std::filesystem::path& file, off_t maxSize,
                                       std::string* why) {
  std::optional<OwnFile> own = OpenOwnFile(file, maxSize, why);
  if (!own) {
    return std::nullopt;
  }
  std::string bytes;
  std::array<char, std::size_t{64} * 1024> buffer{};
  while (true) {
    const ssize_t count = ::read(own->fd.Get(), buffer.data(), buffer.size());
    // A signal interrupted the read before it gave any bytes, so it is simply tried again.
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      if (why != nullptr) {
        *why = std::strerror(errno);
      }
      return std::nullopt;
    }
    if (count == 0) {
      // An empty file gives an empty string, not nothing, so callers can tell it from a refused
      // one.
      return bytes;
    }
    // It may have grown since it was measured.
    if (static_cast<off_t>(bytes.size()) + count > maxSize) {
      // Tested before appending, so `bytes` never grows past the limit: with a limit of 100 and 90
      // bytes held, a read of 11 ends here.
      if (why != nullptr) {
        *why = "too large";
      }
      return std::nullopt;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

} // namespace dz
