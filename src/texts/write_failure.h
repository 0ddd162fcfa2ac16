#pragma once

// The message of a failed write of the user's file, which says what became of the old
// file: a person deciding what to do next needs to know whether it is still whole.

#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class ReplacingFileWriter;

[[nodiscard]] std::string WriteFailureText(const ReplacingFileWriter& writer,
                                           const NationalStringList& catalog, std::string_view key);

} // namespace dz
