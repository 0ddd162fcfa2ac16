#pragma once

// Reads a text file line by line in constant memory: a line ends at a line feed, a carriage
// return and line feed, or a carriage return alone, so a file edited on Linux or checked out
// by git loads as one written here; the byte 0x1A (Ctrl-Z) ends the file. Lines come as raw
// bytes.

#include "platform/unique_fd.h"

#include <array>
#include <filesystem>
#include <string>

namespace dz {

class TextLineReader {
public:
  // Longer lines keep their first kMaxLineBytes bytes. Nothing the program writes comes
  // near it: a stored line is at most 255 characters, twice that in edit form.
  static constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;

  enum class Result { Line, End, Error };

  // Opens a regular file for reading; false when it cannot be (missing, no permission,
  // a folder, a device or pipe that might never end).
  bool Open(const std::filesystem::path& fileName);

  // The next line into `line`; End at the end of the file, Error when reading fails.
  Result Next(std::string& line);

private:
  bool Fill();

  UniqueFd m_fd;
  std::array<char, std::size_t{64} * 1024> m_buffer{};
  std::size_t m_position = 0;
  std::size_t m_size = 0;
  bool m_ended = false;
  bool m_failed = false;
  bool m_skipLineFeed = false;
};

} // namespace dz
