#include "texts/write_failure.h"

#include "language/national_strings.h"
#include "platform/replacing_file.h"

namespace dz {

std::string WriteFailureText(const ReplacingFileWriter& writer, const NationalStringList& catalog,
                             std::string_view key, const std::filesystem::path& fileName) {
  std::string text = catalog.LookupFormat(key, {fileName.string()});
  if (writer.OldFileIntact()) {
    text.append(" ").append(catalog.Lookup("sOldFileIntact"));
  } else if (!writer.OldBytesKeptIn().empty()) {
    text.append(" ").append(
        catalog.LookupFormat("sOldBytesKeptIn", {writer.OldBytesKeptIn().string()}));
  }
  return text;
}

std::string OpenFailureText(const ReplacingFileWriter& writer, const NationalStringList& catalog,
                            const std::filesystem::path& fileName) {
  if (const auto& refused = writer.Refused()) {
    return catalog.LookupFormat("sLinkNotFollowed",
                                {fileName.string(), refused->link.string(), refused->ownerName});
  }
  return writer.OutOfRoom() ? WriteFailureText(writer, catalog, "sNotAbleToSavePrint", fileName)
                            : catalog.LookupFormat("sInvalidFileName", {fileName.string()});
}

} // namespace dz
