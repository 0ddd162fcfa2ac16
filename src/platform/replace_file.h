#pragma once

// Replaces a whole small file (settings, profile files) so that a crash or a failed write
// never leaves it half-written: the content goes to a new file in the same folder, is
// flushed, and is renamed over the old one, which keeps its permission bits.

#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace dz {

// Writes `content` as the whole of `target`. A new file gets `newFileMode`. Returns the
// reason on failure; the old file is then untouched and no temporary file is left.
std::error_code ReplaceFileContents(const std::filesystem::path& target, std::string_view content,
                                    mode_t newFileMode);

} // namespace dz
