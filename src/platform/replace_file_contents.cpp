// The whole-file write both systems' replacing writers share.

#include "platform/replacing_file.h"

namespace dz {

std::error_code ReplaceFileContents(const std::filesystem::path& target, std::string_view content,
                                    mode_t newFileMode, WriteRule rule) {
  ReplacingFileWriter writer;
  if (writer.Open(target, rule, newFileMode) && writer.Write(content) && writer.Commit()) {
    return {};
  }
  return writer.Error();
}

} // namespace dz
