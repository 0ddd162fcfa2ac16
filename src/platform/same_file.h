#pragma once

// Whether two names reach one file, through links, hard links, "." and ".." alike: an
// output that is its own input would be emptied before it is read.

#include <filesystem>

namespace dz {

// True when both names exist and are the one file; a name that does not exist yet is
// never the same file as another.
[[nodiscard]] bool IsSameFile(const std::filesystem::path& first,
                              const std::filesystem::path& second);

} // namespace dz
