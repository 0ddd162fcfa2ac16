#pragma once

// A file's bytes in and out, for tests that compare or prepare files exactly.

#include <filesystem>
#include <string>
#include <string_view>

namespace dz::test {

// Writes `bytes` as the whole file; fails the running test when the write fails.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// The whole file, or an empty string when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

} // namespace dz::test
