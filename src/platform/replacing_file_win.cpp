// The replacing writer on Windows: the new bytes go to a new file beside the target,
// written through to the disk, which then takes the target's place in one step
// (ReplaceFileW keeps the old file's attributes and security; MoveFileExW puts a first
// version in place). A read-only target is refused as a plain rewrite would refuse it.

#include "platform/replacing_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <string>

#include <windows.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

fs::path TemporaryBeside(const fs::path& target) {
  std::random_device random;
  return target.parent_path() /
         (L"." + target.filename().wstring() + L"." + std::to_wstring(random()) + L".new");
}

} // namespace

// Windows programs rarely meet links to files; the name itself is the file.
fs::path FileBehindLinks(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute;
}

ReplacingFileWriter::~ReplacingFileWriter() {
  m_fd.Reset();
  if (!m_temporary.empty()) {
    DeleteFileW(m_temporary.c_str());
  }
}

bool ReplacingFileWriter::Open(const fs::path& target, WriteRule rule, mode_t /*newFileMode*/) {
  m_target = FileBehindLinks(target);
  const DWORD attributes = GetFileAttributesW(m_target.c_str());
  m_existed = attributes != INVALID_FILE_ATTRIBUTES;
  m_regular = !m_existed || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!m_regular) {
    m_error = std::make_error_code(std::errc::is_a_directory);
    return false;
  }
  if (m_existed && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    // Settings may replace a file marked read-only no more than a document may.
    (void)rule;
    m_error = std::make_error_code(std::errc::permission_denied);
    return false;
  }
  m_temporary = TemporaryBeside(m_target);
  const HANDLE file = CreateFileW(m_temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    m_error = LastError();
    m_outOfRoom = GetLastError() == ERROR_DISK_FULL;
    m_temporary.clear();
    return false;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(file);
    return Fail();
  }
  m_fd.Reset(fd);
  return true;
}

bool ReplacingFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1U << 20U));
    const int written = ::_write(m_fd.Get(), bytes.data(), static_cast<unsigned>(chunk));
    if (written <= 0) {
      m_error = written == 0 ? std::make_error_code(std::errc::no_space_on_device)
                             : std::error_code{errno, std::generic_category()};
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool ReplacingFileWriter::Commit() {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(m_fd.Get()));
  if (FlushFileBuffers(handle) == 0) {
    m_error = LastError();
    return false;
  }
  if (!m_fd.Close()) {
    return Fail();
  }
  const bool placed = m_existed
                          ? ReplaceFileW(m_target.c_str(), m_temporary.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                          : MoveFileExW(m_temporary.c_str(), m_target.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!placed) {
    m_error = LastError();
    return false;
  }
  m_temporary.clear();
  return true;
}

bool ReplacingFileWriter::Fail() {
  m_error = {errno, std::generic_category()};
  return false;
}

} // namespace dz
