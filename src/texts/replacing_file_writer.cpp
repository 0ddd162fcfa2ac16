#include "texts/replacing_file_writer.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>

namespace dz {
namespace {

constexpr int kNameAttempts = 16;

std::string RandomSuffix() {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string suffix(8, ' ');
  for (char& c : suffix) {
    c = kAlphabet[pick(device)];
  }
  return suffix;
}

// The file a symbolic link names, so the link itself survives the replacement.
std::filesystem::path ResolveLinks(const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
  return error ? target : resolved;
}

// Whether an existing file may be written, tested the way the old program's create would
// have found out, without changing it.
bool Writable(const std::filesystem::path& file) {
  const UniqueFd probe{::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  return probe.Valid();
}

} // namespace

ReplacingFileWriter::~ReplacingFileWriter() {
  if (!m_temporary.empty()) {
    m_fd.Reset();
    ::unlink(m_temporary.c_str());
  }
}

bool ReplacingFileWriter::Open(const std::filesystem::path& target) {
  m_target = ResolveLinks(target);
  struct stat status {};
  const bool exists = ::stat(m_target.c_str(), &status) == 0;
  m_regular = !exists || S_ISREG(status.st_mode);
  if (!m_regular || (exists && !Writable(m_target))) {
    return OpenInPlace();
  }
  const std::filesystem::path folder = m_target.parent_path();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name{"."};
    name.append(m_target.filename().string()).append(".").append(RandomSuffix()).append(".tmp");
    std::filesystem::path candidate = folder / name;
    UniqueFd fd{::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (fd.Valid()) {
      if (exists) {
        ::fchmod(fd.Get(), status.st_mode & 07777);
      }
      m_fd = std::move(fd);
      m_temporary = std::move(candidate);
      return true;
    }
    // Rewriting in place would empty the old file first, and a disk without room for a
    // new file has none for the texts either: the old file would be lost.
    if (errno == ENOSPC || errno == EDQUOT) {
      m_outOfRoom = true;
      return false;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  return OpenInPlace();
}

bool ReplacingFileWriter::OpenInPlace() {
  m_fd =
      UniqueFd{::open(m_target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666)};
  return m_fd.Valid();
}

bool ReplacingFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(m_fd.Get(), bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

bool ReplacingFileWriter::Commit() {
  if (!m_fd.Valid()) {
    return false;
  }
  // A device cannot be flushed to a disk; its writes already went through.
  const bool flushed = !m_regular || ::fsync(m_fd.Get()) == 0;
  const bool closed = m_fd.Close();
  if (!flushed || !closed) {
    return false;
  }
  if (m_temporary.empty()) {
    return true;
  }
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    return false;
  }
  m_temporary.clear();
  // Makes the rename itself survive a power loss; a folder that refuses is no failure.
  const UniqueFd folder{::open(m_target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.Valid()) {
    ::fsync(folder.Get());
  }
  return true;
}

} // namespace dz
