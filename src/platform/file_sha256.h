#pragma once

// The SHA-256 of a file's bytes, as a record names the file it wrote or read.

#include <filesystem>
#include <optional>
#include <string>

namespace dz {

// Lower-case hex, 64 digits; nothing when the file cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& file);

} // namespace dz
