#pragma once

// The message for a file that could not be opened, with the system's reason: "could not
// be opened" alone hides a reason such as too many open files, which no change to the
// file would cure.

#include <filesystem>
#include <string>

namespace dz {

class NationalStringList;

// `error` is the errno the opening failed with; 0 when the system gave none.
std::string FileNotOpened(const NationalStringList& catalog, const std::filesystem::path& file,
                          int error);

} // namespace dz
