#include "comm/trace_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <filesystem>
#include <io.h>
#include <sys/stat.h>
#endif

namespace dz {

namespace {

// Room kept at the end for the note that the cap was reached.
constexpr std::size_t kNoteRoom = 160;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

// Makes or empties the file at the UTF-8 `path`, open for writing only.
int OpenEmptied(const std::string& path) {
#ifdef _WIN32
  // The name is UTF-8 in the program and wide at the call; binary keeps each line break
  // one byte, as the trace reader on either system expects.
  const std::filesystem::path name{std::u8string{path.begin(), path.end()}};
  return ::_wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
#endif
}

} // namespace

TraceFile::TraceFile(std::string path, std::size_t capBytes)
    : m_path(std::move(path)), m_cap(std::max(capBytes, kNoteRoom * 2)) {
  m_fd.Reset(OpenEmptied(m_path));
  if (!m_fd.Valid()) {
    Fail(errno);
  }
}

void TraceFile::Fail(int error) {
  m_problem = "the trace file " + m_path + " cannot be written (" + std::strerror(error) +
              "); the transfer goes on without a trace";
  m_fd.Reset();
}

void TraceFile::Write(std::string_view line) {
  const std::lock_guard lock{m_mutex};
  if (!m_fd.Valid() || m_full) {
    return;
  }
  std::string text{line};
  text += '\n';
  if (m_written + text.size() > m_cap - kNoteRoom) {
    m_full = true;
    text = "... the trace ends here: the file reached its limit of " + std::to_string(m_cap) +
           " bytes\n";
  }
  if (!WriteAll(m_fd.Get(), text)) {
    Fail(errno == 0 ? EIO : errno);
    return;
  }
  m_written += text.size();
}

std::string TraceFile::Problem() const {
  const std::lock_guard lock{m_mutex};
  return m_problem;
}

} // namespace dz
