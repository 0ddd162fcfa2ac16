#pragma once

// The SHA-256 of a file's bytes, as a record names the file it wrote or read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

// Lower-case hex, 64 digits; nothing when the file cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& file);

// The same of `bytes`.
std::string Sha256(std::string_view bytes);

} // namespace dz
