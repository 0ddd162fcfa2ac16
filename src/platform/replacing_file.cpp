#include "platform/replacing_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// Linux gives up on a chain of links this long too.
constexpr int kMaxLinkHops = 40;
constexpr std::string_view kTemporarySuffix = ".tmp";

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// The umask as the kernel reports it; reading it with umask() would briefly change it for
// every thread.
mode_t CurrentUmask() {
  constexpr mode_t kUsual = 022;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
  }
  return kUsual;
}

// Whether an existing file may be written, tested the way a plain create would find out,
// without changing it.
bool Writable(const fs::path& file) {
  const UniqueFd probe{::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  return probe.Valid();
}

// Makes a rename survive a power loss; a folder that refuses is no failure.
void FlushFolder(const fs::path& folder) {
  const UniqueFd handle{
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (handle.Valid()) {
    ::fsync(handle.Get());
  }
}

} // namespace

fs::path FileBehindLinks(const fs::path& path) {
  fs::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(current, error)) {
      return current;
    }
    const fs::path next = fs::read_symlink(current, error);
    if (error) {
      return current;
    }
    current = next.is_absolute() ? next : (current.parent_path() / next).lexically_normal();
  }
  return current; // a loop: opening it reports the loop
}

ReplacingFileWriter::~ReplacingFileWriter() {
  if (!m_temporary.empty()) {
    m_fd.Reset();
    ::unlink(m_temporary.c_str());
  }
}

bool ReplacingFileWriter::Open(const fs::path& target, WriteRule rule, mode_t newFileMode) {
  m_target = FileBehindLinks(target);
  struct stat status {};
  const bool exists = ::stat(m_target.c_str(), &status) == 0;
  m_regular = !exists || S_ISREG(status.st_mode);
  const bool plainRewrite = rule == WriteRule::AsPlainRewrite;
  if (!m_regular || (plainRewrite && exists && !Writable(m_target))) {
    return OpenInPlace();
  }
  if (OpenTemporary(exists ? (status.st_mode & 07777) : (newFileMode & ~CurrentUmask()))) {
    return true;
  }
  const int reason = errno;
  // Rewriting in place would empty the old file first, and a disk without room for a new
  // file has none for the texts either: the old file would be lost.
  m_outOfRoom = reason == ENOSPC || reason == EDQUOT;
  if (m_outOfRoom || !plainRewrite) {
    errno = reason;
    return Fail();
  }
  return OpenInPlace();
}

bool ReplacingFileWriter::OpenTemporary(mode_t mode) {
  std::string hidden{"."};
  hidden.append(m_target.filename().string());
  std::string name = (m_target.parent_path() / hidden).string();
  name.append(".XXXXXX").append(kTemporarySuffix);
  UniqueFd fd{::mkostemps(name.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC)};
  if (!fd.Valid()) {
    return false;
  }
  if (::fchmod(fd.Get(), mode) != 0) {
    const int reason = errno;
    ::unlink(name.c_str());
    errno = reason;
    return false;
  }
  m_temporary = name;
  m_fd = std::move(fd);
  return true;
}

bool ReplacingFileWriter::OpenInPlace() {
  m_fd =
      UniqueFd{::open(m_target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666)};
  return m_fd.Valid() || Fail();
}

bool ReplacingFileWriter::Fail() {
  m_error = LastError();
  return false;
}

bool ReplacingFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(m_fd.Get(), bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      if (count == 0) {
        errno = EIO;
      }
      return Fail();
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

bool ReplacingFileWriter::Commit() {
  if (!m_fd.Valid()) {
    errno = EBADF;
    return Fail();
  }
  // A device cannot be flushed to a disk; its writes already went through.
  if (m_regular && ::fsync(m_fd.Get()) != 0) {
    Fail();
    m_fd.Reset();
    return false;
  }
  if (!m_fd.Close()) {
    return Fail();
  }
  if (m_temporary.empty()) {
    return true;
  }
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    return Fail();
  }
  m_temporary.clear();
  FlushFolder(m_target.parent_path());
  return true;
}

std::error_code ReplaceFileContents(const fs::path& target, std::string_view content,
                                    mode_t newFileMode) {
  ReplacingFileWriter writer;
  if (writer.Open(target, WriteRule::Replace, newFileMode) && writer.Write(content) &&
      writer.Commit()) {
    return {};
  }
  return writer.Error();
}

} // namespace dz
