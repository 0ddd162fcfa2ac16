/*
 * Cuts a file into lines from one fixed buffer. Open resets the state, then each Next scans the
 * buffered bytes and calls Fill for another block once m_position reaches m_size. End and failure
 * are sticky: after either, Next reads no more until Open succeeds again.
 */
#include "texts/text_line_reader.h"

#include "platform/file_open.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace dz {
namespace {

constexpr char kEndOfFile = '\x1A';

} // namespace

bool TextLineReader::Open(const std::filesystem::path& fileName) {
  // Non-blocking so that opening a pipe cannot hang; only regular files are read.
  UniqueFd fd{OpenForReading(fileName)};
  struct stat status {};
  if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0) {
    return false; // errno says why
  }
  if (!S_ISREG(status.st_mode)) {
    // Zero tells the caller that no system error lies behind the refusal.
    errno = S_ISDIR(status.st_mode) ? EISDIR : 0;
    return false;
  }
  m_fd = std::move(fd);
  m_position = m_size = 0;
  m_ended = m_failed = m_skipLineFeed = false;
  return true;
}

bool TextLineReader::Fill() {
  while (!m_ended && !m_failed) {
    const ssize_t count = ::read(m_fd.Get(), m_buffer.data(), m_buffer.size());
    if (count > 0) {
      m_position = 0;
      m_size = static_cast<std::size_t>(count);
      return true;
    }
    if (count == 0) {
      m_ended = true;
    } else if (errno != EINTR) {
      m_failed = true;
    }
  }
  return false;
}

TextLineReader::Result TextLineReader::Next(std::string& line) {
  line.clear();
  bool any = false;
  while (true) {
    if (m_position == m_size && !Fill()) {
      if (m_failed) {
        return Result::Error;
      }
      return any ? Result::Line : Result::End;
    }
    // A carriage return can be the last byte of a block, so its line feed is dropped only when the
    // next byte is at hand: "a\r\nb" gives "a" and "b", with no empty line between.
    if (m_skipLineFeed) {
      m_skipLineFeed = false;
      if (m_buffer[m_position] == '\n') {
        ++m_position;
        continue;
      }
    }
    const char* const begin = m_buffer.data() + m_position;
    const char* const end = m_buffer.data() + m_size;
    const char* const stop =
        std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n' || c == kEndOfFile; });
    // At the limit room is 0, and the rest of the line is scanned but dropped.
    const auto room = kMaxLineBytes - line.size();
    line.append(begin, std::min(static_cast<std::size_t>(stop - begin), room));
    // Lets a last line without a line end still count.
    any = any || stop != begin;
    m_position = static_cast<std::size_t>(stop - m_buffer.data());
    if (stop == end) {
      continue;
    }
    if (*stop == kEndOfFile) {
      m_ended = true;
      m_position = m_size;
      return any ? Result::Line : Result::End;
    }
    ++m_position;
    m_skipLineFeed = *stop == '\r';
    return Result::Line;
  }
}

} // namespace dz
