#include "platform/replacing_file.h"

#include "platform/followed_links.h"
#include "platform/leftover_files.h"
#include "platform/state_folder.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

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

// Copies what is left of `from` to `to`; errno tells why it failed.
bool CopyBytes(int from, int to) {
  std::array<char, std::size_t{64} * 1024> buffer{};
  while (true) {
    const ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return count == 0;
    }
    std::string_view bytes{buffer.data(), static_cast<std::size_t>(count)};
    while (!bytes.empty()) {
      const ssize_t written = ::write(to, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        errno = written == 0 ? EIO : errno;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

// A new file of the writer's for `target`, beside it or in `stateFolder`; `name` gets its
// name.
UniqueFd CreateWriterFile(const fs::path& target, WriterFile kind, std::string& name,
                          const fs::path& stateFolder = {}) {
  name = WriterFileTemplate(target, kind, stateFolder);
  return UniqueFd{::mkostemp(name.data(), O_CLOEXEC)};
}

bool IsOutOfRoom(int reason) {
  return reason == ENOSPC || reason == EDQUOT;
}

} // namespace

fs::path FileBehindLinks(const fs::path& path) {
  return FollowLinks(path).file;
}

ReplacingFileWriter::~ReplacingFileWriter() {
  m_fd.Reset();
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
  }
  if (!m_copy.empty()) {
    RestoreFromCopy();
  }
}

bool ReplacingFileWriter::Open(const fs::path& target, WriteRule rule, mode_t newFileMode) {
  if (rule == WriteRule::OwnFile) {
    return OpenOwn(target, newFileMode);
  }
  FollowedPath followed = FollowLinks(target);
  m_target = std::move(followed.file);
  m_refused = std::move(followed.refused);
  if (m_refused) {
    m_error = RefusedLinkError(*m_refused);
    return false;
  }
  struct stat status {};
  const bool exists = ::stat(m_target.c_str(), &status) == 0;
  m_regular = !exists || S_ISREG(status.st_mode);
  m_existed = exists;
  const bool plainRewrite = rule == WriteRule::AsPlainRewrite;
  if (!m_regular || (plainRewrite && exists && !Writable(m_target))) {
    return OpenInPlace();
  }
  RemoveStaleTemporaries(m_target);
  // A new file would leave the file's other names with the old bytes.
  if (exists && status.st_nlink > 1) {
    return OpenInPlaceAfterCopy();
  }
  if (OpenTemporary(exists ? &status : nullptr, newFileMode)) {
    return true;
  }
  const int reason = errno;
  if (reason == EPERM && exists) {
    return OpenInPlaceAfterCopy(); // a new file could not get the old one's owner
  }
  // Rewriting in place would empty the old file first, and a disk without room for a new
  // file has none for the texts either: the old file would be lost.
  m_outOfRoom = IsOutOfRoom(reason);
  if (m_outOfRoom || !plainRewrite) {
    errno = reason;
    return Fail();
  }
  // A folder that takes no new file: the old bytes go to the state folder first.
  return exists ? OpenInPlaceAfterCopy() : OpenInPlace();
}

// Whatever is at the name, a link or a file of any mode, is replaced by a new file: what
// someone else put there is neither followed nor kept.
bool ReplacingFileWriter::OpenOwn(const fs::path& target, mode_t newFileMode) {
  FollowedPath folder = FollowLinks(target.has_parent_path() ? target.parent_path() : ".");
  if (folder.refused) {
    m_refused = std::move(folder.refused);
    m_error = RefusedLinkError(*m_refused);
    return false;
  }
  m_target = folder.file / target.filename();
  struct stat status {};
  m_existed = ::lstat(m_target.c_str(), &status) == 0;
  RemoveStaleTemporaries(m_target);
  if (OpenTemporary(nullptr, newFileMode)) {
    return true;
  }
  m_outOfRoom = IsOutOfRoom(errno);
  return Fail();
}

bool ReplacingFileWriter::OpenTemporary(const struct stat* old, mode_t newFileMode) {
  std::string name;
  UniqueFd fd = CreateWriterFile(m_target, WriterFile::NewBytes, name);
  if (!fd.Valid()) {
    return false;
  }
  // The owner first: changing it clears the set-id bits the mode then puts back.
  const bool kept = (old == nullptr || ::fchown(fd.Get(), old->st_uid, old->st_gid) == 0) &&
                    ::fchmod(fd.Get(), old != nullptr ? (old->st_mode & 07777)
                                                      : (newFileMode & ~CurrentUmask())) == 0;
  if (!kept) {
    const int reason = errno;
    ::unlink(name.c_str());
    errno = reason;
    return false;
  }
  m_temporary = name;
  m_fd = std::move(fd);
  return true;
}

// The file keeps its inode, so its owner, its mode and every other name of it stay. A copy
// of the old bytes is on the disk before the file is touched: beside it, or in the state
// folder where its own folder takes no new file. Without a copy it is not touched at all.
bool ReplacingFileWriter::OpenInPlaceAfterCopy() {
  const UniqueFd source{::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (!source.Valid()) {
    return Fail();
  }
  std::string name;
  UniqueFd copy = CreateWriterFile(m_target, WriterFile::OldBytes, name);
  int reason = errno;
  if (!copy.Valid()) {
    if (const auto state = MadeStateFolder()) {
      copy = CreateWriterFile(m_target, WriterFile::OldBytes, name, *state);
      reason = copy.Valid() || IsOutOfRoom(reason) ? reason : errno;
    }
  }
  if (!copy.Valid() || !CopyBytes(source.Get(), copy.Get()) || ::fsync(copy.Get()) != 0) {
    reason = copy.Valid() ? errno : reason;
    if (copy.Valid()) {
      ::unlink(name.c_str());
    }
    m_outOfRoom = IsOutOfRoom(reason);
    errno = reason;
    return Fail();
  }
  m_copy = name;
  if (OpenInPlace()) {
    m_touched = true;
    return true;
  }
  ::unlink(m_copy.c_str()); // nothing was changed
  m_copy.clear();
  return false;
}

// After a failed rewrite in place: the old bytes go back at once, and the copy stays where
// that fails, so they are never lost.
void ReplacingFileWriter::RestoreFromCopy() {
  m_fd.Reset();
  const UniqueFd copy{::open(m_copy.c_str(), O_RDONLY | O_CLOEXEC)};
  const UniqueFd target{::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY)};
  if (copy.Valid() && target.Valid() && CopyBytes(copy.Get(), target.Get()) &&
      ::fsync(target.Get()) == 0) {
    ::unlink(m_copy.c_str());
    m_touched = false;
  } else {
    m_keptCopy = m_copy;
  }
  m_copy.clear();
}

bool ReplacingFileWriter::FailInPlace() {
  Fail();
  if (!m_copy.empty()) {
    RestoreFromCopy();
  }
  return false;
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
      return FailInPlace();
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
    FailInPlace();
    m_fd.Reset();
    return false;
  }
  if (!m_fd.Close()) {
    return FailInPlace();
  }
  if (!m_copy.empty()) {
    ::unlink(m_copy.c_str());
    m_copy.clear();
    m_touched = false;
    return true;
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

} // namespace dz
