/*
 * Reads a profile file whole and, to change one key, replaces it whole. Reading and writing share
 * one loader, whose errno value lets the writer tell a missing file, which it treats as empty,
 * from one it could not read, where it stops before replacing anything.
 */
#include "common/quoted_input.h"
#include "platform/profile_file.h"

#include "platform/file_open.h"
#include "platform/replacing_file.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

std::string SystemError(std::string_view what, const std::filesystem::path& file, int error) {
  return std::string(what) + " " + QuotedPath(file) + ": " + std::strerror(error);
}

// The whole file, or nothing; `error` says why not (ENOENT for a missing file).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, int& error) {
  const UniqueFd fd{OpenForReading(file)};
  struct stat info {};
  // When the open failed, fstat is not called, so errno is still the one the open set.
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
    // A read may give fewer bytes than asked for, so the next one continues after those already
    // held.
    done += static_cast<std::size_t>(got);
  }
  // Drops the zero bytes left over when the file shrank: 100 measured and 60 read leaves 60.
  content.resize(done);
  return content;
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
  // Checked before the disk is touched, since a line break in a value would start a new line in
  // the file.
  if (!IsWritableSection(section) || !IsWritableKey(key) || !IsWritableValue(value)) {
    return {false, "Cannot store this value in " + QuotedPath(file) +
                       ": it contains a line break or a character the file cannot hold."};
  }
  // Replace what a symbolic link points to, not the link itself.
  const std::filesystem::path destination = FileBehindLinks(file);

  int error = 0;
  std::optional<std::string> content = ReadWholeFile(destination, error);
  // Only a missing file may count as empty. Going on after another error would replace the file
  // with one holding just the new key, and the other entries would be lost.
  if (!content && error != ENOENT) {
    return {false, SystemError("Cannot read", destination, error)};
  }
  const std::error_code failure = ReplaceFileContents(
      destination, SetProfileString(content.value_or(""), section, key, value), 0644);
  if (failure) {
    return {false, "Cannot write " + QuotedPath(destination) + ": " + failure.message()};
  }
  return {true, {}};
}

} // namespace dz
