#include "platform/append_line.h"
#include "common/quoted_input.h"

#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include "platform/followed_links.h"

#include <sys/file.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace dz {

namespace {

#ifdef _WIN32
int OpenForAppending(const std::filesystem::path& file) {
  return ::_wopen(file.c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

// The whole file, as flock locks it; the lock goes with the handle.
bool LockWhole(int fd) {
  OVERLAPPED from{};
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from) != 0) {
    return true;
  }
  errno = EIO;
  return false;
}

void CutBackTo(int fd, std::int64_t size) {
  _chsize_s(fd, size);
}

// pread's counterpart: a read at `offset` (the C library seeks to the end before each
// write of a file opened for appending, so the moved position does no harm).
ssize_t ReadAt(int fd, char* dest, std::size_t count, std::int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFU);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32U);
  DWORD got = 0;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return ReadFile(handle, dest, static_cast<DWORD>(count), &got, &at) != 0 ? got : -1;
}
#else
bool LockWhole(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

void CutBackTo(int fd, off_t size) {
  while (::ftruncate(fd, size) != 0 && errno == EINTR) {
  }
}

ssize_t ReadAt(int fd, char* dest, std::size_t count, off_t offset) {
  return ::pread(fd, dest, count, offset);
}
#endif

std::string Failure(const std::filesystem::path& file, std::string_view what) {
  return QuotedPath(file) + ": " + std::string{what} + ": " + std::strerror(errno);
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

// The longest last line looked at: a record's lines are far shorter, and a file that ends
// in something longer is no record; its tail then stands for it.
constexpr std::size_t kMaxLastLine = std::size_t{1} << 20U;

// The file's last line before its final line break, read from `size` backwards.
std::string LastLine(int fd, off_t size) {
  std::string tail;
  off_t end = size > 0 ? size - 1 : 0; // the final line break stays out
  std::array<char, 4096> chunk{};
  while (end > 0 && tail.size() < kMaxLastLine) {
    const auto count = static_cast<std::size_t>(std::min<off_t>(end, chunk.size()));
    const ssize_t got = ReadAt(fd, chunk.data(), count, end - static_cast<off_t>(count));
    if (got <= 0) {
      break;
    }
    const std::string_view piece{chunk.data(), static_cast<std::size_t>(got)};
    const std::size_t brk = piece.rfind('\n');
    if (brk != std::string_view::npos) {
      return std::string(piece.substr(brk + 1)) + tail;
    }
    tail.insert(0, piece);
    end -= got;
  }
  return tail;
}

} // namespace

std::string AppendLine(const std::filesystem::path& file, std::string_view line) {
  return AppendLineAfter(file, [line](std::string_view) { return std::string(line); });
}

std::string AppendLineAfter(const std::filesystem::path& file, const LineAfter& make) {
  // Read as well as written: the line that follows is made from the last one.
#ifdef _WIN32
  // Windows gives a normal user no links to plant in a shared folder: the name is the file.
  const UniqueFd fd{OpenForAppending(file)};
#else
  // Resolved here, with the kernel's rule for shared folders whatever the machine's
  // setting, so that what is opened is the file itself and no link planted after.
  const FollowedPath followed = FollowLinks(file);
  if (followed.refused) {
    return QuotedPath(file) + ": " + RefusedLinkError(*followed.refused).message();
  }
  const UniqueFd fd{
      ::open(followed.file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)};
#endif
  if (!fd.Valid()) {
    return Failure(file, "could not be opened for appending");
  }
  // Every writer takes the lock, whatever its line's length: a short line from one
  // process must not land inside the long line another is writing in parts.
  if (!LockWhole(fd.Get())) {
    return Failure(file, "could not be locked");
  }
  // Under the lock the end cannot move, so a line cut short by a full disk is taken back
  // whole: otherwise the next run's line would be glued onto the half one.
  struct stat before {};
  if (::fstat(fd.Get(), &before) != 0) {
    return Failure(file, "could not be examined");
  }
  std::string whole = make(LastLine(fd.Get(), before.st_size));
  whole += '\n';
  if (!WriteAll(fd.Get(), whole)) {
    std::string failure = Failure(file, "could not be written");
    CutBackTo(fd.Get(), before.st_size);
    return failure;
  }
  return {}; // the lock goes with the descriptor
}

} // namespace dz
