#include "platform/profile_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dz {
namespace {

std::string SystemError(std::string_view what, const std::filesystem::path& file, int error) {
  return std::string(what) + " " + file.string() + ": " + std::strerror(error);
}

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }
  // Closes now, so that a failing close can be reported.
  int Close() { return ::close(std::exchange(m_fd, -1)); }

private:
  int m_fd;
};

// The whole file, or nothing; `error` says why not (ENOENT for a missing file).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, int& error) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
    error = errno;
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > kMaxProfileFileSize) {
    error = S_ISREG(info.st_mode) ? EFBIG : EINVAL;
    return std::nullopt;
  }
  std::string content(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t got = ::read(fd.Get(), content.data() + done, content.size() - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      error = errno;
      return std::nullopt;
    }
    if (got == 0) {
      break; // the file shrank while being read
    }
    done += static_cast<std::size_t>(got);
  }
  content.resize(done);
  return content;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes `content` to a temporary file beside `file` and renames it over `file`.
ProfileWriteResult ReplaceFile(const std::filesystem::path& file, std::string_view content,
                               mode_t mode) {
  std::string temp = file.string() + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    return {false, SystemError("Cannot create a file beside", file, errno)};
  }
  const bool written = WriteAll(fd.Get(), content) && ::fchmod(fd.Get(), mode) == 0 &&
                       ::fsync(fd.Get()) == 0;
  const int error = errno;
  if (fd.Close() != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
    const int reported = written ? errno : error;
    ::unlink(temp.c_str());
    return {false, SystemError("Cannot write", file, reported)};
  }
  return {true, {}};
}

} // namespace

std::optional<ProfileData> ReadProfileFile(const std::filesystem::path& file) {
  int error = 0;
  const std::optional<std::string> content = ReadWholeFile(file, error);
  if (!content) {
    return std::nullopt;
  }
  return ProfileData(*content);
}

ProfileWriteResult WriteProfileString(const std::filesystem::path& file, std::string_view section,
                                      std::string_view key, std::string_view value) {
  if (!IsWritableSection(section) || !IsWritableKey(key) || !IsWritableValue(value)) {
    return {false, "Cannot store this value in " + file.string() +
                       ": it contains a line break or a character the file cannot hold."};
  }
  // Replace what a symbolic link points to, not the link itself.
  std::error_code ignored;
  const std::filesystem::path target =
      std::filesystem::is_symlink(file, ignored) ? std::filesystem::canonical(file, ignored) : file;
  const std::filesystem::path destination = target.empty() ? file : target;

  int error = 0;
  std::optional<std::string> content = ReadWholeFile(destination, error);
  if (!content && error != ENOENT) {
    return {false, SystemError("Cannot read", destination, error)};
  }
  mode_t mode = 0644;
  struct stat info {};
  if (content && ::stat(destination.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  }
  return ReplaceFile(destination, SetProfileString(content.value_or(""), section, key, value), mode);
}

} // namespace dz
