/*
 * Moves whole files between disk and strings in binary mode, so that no byte is translated, and
 * lists a folder in an order that does not depend on the file system.
 */
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace dz::test {

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << file;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  std::array<char, 4096> chunk{};
  // The last read comes up short and fails, yet gcount still tells what arrived: a file of 5000
  // bytes gives 4096, then 904, then 0, which ends the loop.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  return bytes;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace dz::test
