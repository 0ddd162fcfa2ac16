#include "platform/profile_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

// Ctrl-Z counts as a blank, as it ends many files written on DOS.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && IsBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

struct RawLine {
  std::size_t begin;
  std::size_t end;  // before the line end
  std::size_t next; // after the line end
};

RawLine LineAt(std::string_view content, std::size_t pos) {
  const std::size_t end = std::min(content.find_first_of("\r\n", pos), content.size());
  std::size_t next = end;
  if (next < content.size()) {
    next += content.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  }
  return {pos, end, next};
}

enum class LineKind { Blank, Comment, Section, Entry };

struct Line {
  LineKind kind = LineKind::Blank;
  std::string_view name; // section name or key
  std::string_view value;
};

Line Classify(std::string_view text) {
  text = Trim(text);
  if (text.empty()) {
    return {};
  }
  if (text.front() == ';') {
    return {LineKind::Comment, {}, {}};
  }
  const std::size_t close = text.rfind(']');
  if (text.front() == '[' && close != std::string_view::npos) {
    return {LineKind::Section, Trim(text.substr(1, close - 1)), {}};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return {LineKind::Entry, text, {}};
  }
  return {LineKind::Entry, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxProfileValue));
}

} // namespace

ProfileData::ProfileData(std::string_view content) {
  for (std::size_t pos = 0; pos < content.size();) {
    const RawLine raw = LineAt(content, pos);
    pos = raw.next;
    const Line line = Classify(content.substr(raw.begin, raw.end - raw.begin));
    if (line.kind == LineKind::Section) {
      m_sections.push_back({std::string(line.name), {}});
    } else if (line.kind == LineKind::Entry && !line.name.empty() && !m_sections.empty()) {
      m_sections.back().entries.emplace_back(line.name, line.value);
    }
  }
}

const ProfileData::Section* ProfileData::FindSection(std::string_view name) const {
  const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                  [name](const Section& s) { return SameName(s.name, name); });
  return found == m_sections.end() ? nullptr : &*found;
}

std::optional<std::string> ProfileData::ReadString(std::string_view section,
                                                   std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) {
    return std::nullopt;
  }
  for (const auto& [name, value] : found->entries) {
    if (SameName(name, key)) {
      return Unquote(value);
    }
  }
  return std::nullopt;
}

std::vector<ProfileData::Entry> ProfileData::SectionEntries(std::string_view section) const {
  std::vector<Entry> result;
  if (const Section* found = FindSection(section)) {
    result.reserve(found->entries.size());
    for (const auto& [name, value] : found->entries) {
      result.emplace_back(name, Unquote(value));
    }
  }
  return result;
}

std::vector<std::string> ProfileData::SectionNames() const {
  std::vector<std::string> names;
  std::size_t used = 1; // the final terminating byte
  for (const Section& section : m_sections) {
    if (section.name.empty()) {
      continue;
    }
    used += section.name.size() + 1;
    if (used > kSectionNamesRoom) {
      break;
    }
    names.push_back(section.name);
  }
  return names;
}

// ---- Writing -----------------------------------------------------------------------

namespace {

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableName(std::string_view name) {
  return !name.empty() && Trim(name) == name && name.front() != ';' && name.front() != '[' &&
         !HasLineBreakOrNul(name);
}

std::string_view LineEndOf(std::string_view content) {
  const std::size_t lf = content.find('\n');
  return lf != std::string_view::npos && (lf == 0 || content[lf - 1] != '\r') ? "\n" : "\r\n";
}

// The value as it must stand on the line to read back as `value`.
std::string StoredValue(std::string_view value) {
  const bool needsQuotes = Trim(value) != value || Unquote(value) != value;
  return needsQuotes ? "\"" + std::string(value) + "\"" : std::string(value);
}

bool EndsWithLineEnd(std::string_view content, std::size_t pos) {
  return pos > 0 && (content[pos - 1] == '\n' || content[pos - 1] == '\r');
}

} // namespace

bool IsWritableSection(std::string_view section) {
  return IsWritableName(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
  return IsWritableName(key) && key.find('=') == std::string_view::npos;
}

bool IsWritableValue(std::string_view value) {
  return !HasLineBreakOrNul(value) && value.size() + 2 <= kMaxProfileValue;
}

std::string SetProfileString(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value) {
  const std::string_view eol = LineEndOf(content);
  const std::string entry = std::string(key) + "=" + StoredValue(value);
  bool inSection = false;
  std::size_t insertAt = std::string_view::npos;
  for (std::size_t pos = 0; pos < content.size();) {
    const RawLine raw = LineAt(content, pos);
    pos = raw.next;
    const Line line = Classify(content.substr(raw.begin, raw.end - raw.begin));
    if (line.kind == LineKind::Section) {
      if (inSection) {
        break;
      }
      inSection = insertAt == std::string_view::npos && SameName(line.name, section);
      insertAt = inSection ? raw.next : insertAt;
    } else if (inSection && line.kind == LineKind::Entry && SameName(line.name, key)) {
      std::string result(content);
      return result.replace(raw.begin, raw.end - raw.begin, entry);
    } else if (inSection && line.kind != LineKind::Blank) {
      insertAt = raw.next;
    }
  }
  std::string result(content);
  if (insertAt != std::string_view::npos) {
    const std::string before = EndsWithLineEnd(content, insertAt) ? "" : std::string(eol);
    return result.insert(insertAt, before + entry + std::string(eol));
  }
  if (!result.empty() && !EndsWithLineEnd(result, result.size())) {
    result += eol;
  }
  if (!result.empty()) {
    result += eol;
  }
  return result + "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
}

// ---- File I/O ----------------------------------------------------------------------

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
