#pragma once

// Whether two names reach one file, through links, hard links, "." and ".." alike: an
// output that is its own input would be emptied before it is read.

#include <filesystem>
#include <string>
#include <string_view>

namespace dz {

// True when both names exist and are the one file; a name that does not exist yet is
// never the same file as another.
[[nodiscard]] bool IsSameFile(const std::filesystem::path& first,
                              const std::filesystem::path& second);

// `name` made absolute from the working folder, with every link on the way resolved, as
// the files the program remembers are kept: a name relative to the folder the program
// happened to start in would name another file from the next one.
[[nodiscard]] std::string AbsoluteFileName(std::string_view name);

} // namespace dz
