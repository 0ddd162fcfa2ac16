#pragma once

// A file's bytes in and out, and a folder's names, for tests that compare or prepare files
// exactly.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dz::test {

// Writes `bytes` as the whole file; fails the running test when the write fails.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// The whole file, or an empty string when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

// The names in `folder`, sorted, to see exactly what a write left behind.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

} // namespace dz::test
