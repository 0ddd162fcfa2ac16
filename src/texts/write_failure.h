#pragma once

// The message of a failed write of the user's file, which says what became of the old
// file: a person deciding what to do next needs to know whether it is still whole. `key`'s
// text names the file, `fileName` as the user gave it.

#include <filesystem>
#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class ReplacingFileWriter;

[[nodiscard]] std::string WriteFailureText(const ReplacingFileWriter& writer,
                                           const NationalStringList& catalog, std::string_view key,
                                           const std::filesystem::path& fileName);

// The message of a writer whose Open failed: no room, a link another user planted, or a
// name that cannot be created.
[[nodiscard]] std::string OpenFailureText(const ReplacingFileWriter& writer,
                                          const NationalStringList& catalog,
                                          const std::filesystem::path& fileName);

} // namespace dz
