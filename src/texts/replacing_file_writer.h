#pragma once

// Writes a file so that a failure never destroys the previous one: the bytes go to a new
// file in the same folder, which replaces the old file (keeping its permissions) only once
// everything was written and flushed. Where the folder cannot take a new file, or the
// target is not a regular file (a device), it writes in place instead.

#include "platform/unique_fd.h"

#include <filesystem>
#include <string_view>

namespace dz {

class ReplacingFileWriter {
public:
  ReplacingFileWriter() = default;
  // An uncommitted new file is removed; the old file stays as it was.
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // False when the target cannot be written: a folder that does not exist, a file
  // without write permission, a name that is a folder.
  bool Open(const std::filesystem::path& target);
  // Whether Open failed because the file system has no room for a new file; the old file
  // is then left alone rather than rewritten in place.
  bool OutOfRoom() const { return m_outOfRoom; }
  bool Write(std::string_view bytes);
  // Flushes, closes and puts the new file in place of the old one.
  bool Commit();

private:
  bool OpenInPlace();

  UniqueFd m_fd;
  std::filesystem::path m_target;
  std::filesystem::path m_temporary; // empty when writing in place
  bool m_regular = true;
  bool m_outOfRoom = false;
};

} // namespace dz
