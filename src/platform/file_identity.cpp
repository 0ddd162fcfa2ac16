#include "platform/file_identity.h"

#include "platform/file_open.h"
#include "platform/unique_fd.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace dz {

std::optional<FileIdentity> FileIdentity::Of(const std::filesystem::path& file) {
  const UniqueFd fd{OpenForReading(file)};
  struct stat status {};
  if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  FileIdentity identity;
  identity.size = status.st_size;
#ifdef _WIN32
  // The C runtime's stat has neither a file index nor nanoseconds.
  BY_HANDLE_FILE_INFORMATION info{};
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd.Get()));
  if (GetFileInformationByHandle(handle, &info) == 0) {
    return std::nullopt;
  }
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow;
  const std::uint64_t written = (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32U) |
                                info.ftLastWriteTime.dwLowDateTime;
  identity.modifiedNs = static_cast<std::int64_t>(written) * 100; // 100 ns units since 1601
#else
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  constexpr std::int64_t kNsPerSecond = 1000000000;
  identity.modifiedNs =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNsPerSecond + status.st_mtim.tv_nsec;
#endif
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
