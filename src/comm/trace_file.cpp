#include "comm/trace_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

} // namespace

TraceFile::TraceFile(std::string path, std::size_t capBytes)
    : m_path(std::move(path)), m_cap(std::max(capBytes, kNoteRoom * 2)) {
  m_fd.Reset(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600));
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
