/*
 * Words a failed save or open for the user: the catalog's text for the failure, followed after a
 * failed write by what the writer knows of the old file.
 */
#include "texts/write_failure.h"
#include "common/quoted_input.h"

#include "language/national_strings.h"
#include "platform/replacing_file.h"

namespace dz {

std::string WriteFailureText(const ReplacingFileWriter& writer, const NationalStringList& catalog,
                             std::string_view key, const std::filesystem::path& fileName) {
  std::string text = catalog.LookupFormat(key, {QuotedPath(fileName)});
  // An intact old file takes precedence over kept bytes; with neither, the message ends without a
  // word about the old file.
  if (writer.OldFileIntact()) {
    text.append(" ").append(catalog.Lookup("sOldFileIntact"));
  } else if (!writer.OldBytesKeptIn().empty()) {
    text.append(" ").append(
        catalog.LookupFormat("sOldBytesKeptIn", {QuotedPath(writer.OldBytesKeptIn())}));
  }
  return text;
}

std::string OpenFailureText(const ReplacingFileWriter& writer, const NationalStringList& catalog,
                            const std::filesystem::path& fileName) {
  // A refused link is checked first, so its message wins even over a lack of room.
  if (const auto& refused = writer.Refused()) {
    return catalog.LookupFormat(
        "sLinkNotFollowed", {QuotedPath(fileName), QuotedPath(refused->link), refused->ownerName});
  }
  return writer.OutOfRoom() ? WriteFailureText(writer, catalog, "sNotAbleToSavePrint", fileName)
                            : catalog.LookupFormat("sInvalidFileName", {QuotedPath(fileName)});
}

} // namespace dz
