/*
 * Takes a fingerprint of a file's bytes and later compares a remembered one with the disk. Of
 * opens, checks and hashes the file through one descriptor; CompareWithDisk calls it afresh and
 * weighs only size and hash. Device, inode and time are recorded but have no say in the verdict.
 */
#include "platform/file_identity.h"

#include "platform/unique_fd.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {

std::optional<FileIdentity> FileIdentity::Of(const std::filesystem::path& file) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type is checked on
  // the open descriptor, so it is the type of the very thing that is read below.
  const UniqueFd fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  struct stat status {};
  if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  constexpr std::int64_t kNsPerSecond = 1000000000;
  identity.modifiedNs =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNsPerSecond + status.st_mtim.tv_nsec;
  // FNV-1a: no secret to guard, only a change to notice.
  constexpr std::uint64_t kOffset = 14695981039346656037ULL;
  constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t hash = kOffset;
  std::array<unsigned char, std::size_t{64} * 1024> buffer{};
  while (true) {
    const ssize_t count = ::read(fd.Get(), buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return std::nullopt;
    }
    if (count == 0) {
      break;
    }
    for (ssize_t i = 0; i < count; ++i) {
      hash = (hash ^ buffer[static_cast<std::size_t>(i)]) * kPrime;
    }
  }
  identity.hash = hash;
  return identity;
}

DiskChange CompareWithDisk(const std::optional<FileIdentity>& seen,
                           const std::filesystem::path& file) {
  const std::optional<FileIdentity> now = FileIdentity::Of(file);
  // With nothing seen before, a file that exists now counts as Changed.
  if (!seen) {
    return now ? DiskChange::Changed : DiskChange::None;
  }
  if (!now) {
    return DiskChange::Gone;
  }
  return now->size == seen->size && now->hash == seen->hash ? DiskChange::None
                                                            : DiskChange::Changed;
}

} // namespace dz
