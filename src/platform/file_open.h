#pragma once

// Opening a file for reading by descriptor on either system: paths are UTF-8 in the
// program and wide at the Windows call, and Windows reads the bytes untranslated.

#include <filesystem>

namespace dz {

// A descriptor for reading `file`, or -1 with errno set. Never blocks on a pipe or a
// terminal, never makes one the controlling terminal; callers check the kind of file.
[[nodiscard]] int OpenForReading(const std::filesystem::path& file);

// A descriptor for writing a new `file`, readable by this user alone, or -1 with errno set
// (EEXIST where any file or link has the name already).
[[nodiscard]] int CreateNewPrivateFile(const std::filesystem::path& file);

} // namespace dz
