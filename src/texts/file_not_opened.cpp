/*
 * Words the catalog's message around the quoted path and, for a nonzero errno, appends the
 * system's reason in brackets, as in " (Permission denied)".
 */
#include "texts/file_not_opened.h"

#include "common/quoted_input.h"
#include "language/national_strings.h"

#include <system_error>

namespace dz {

std::string FileNotOpened(const NationalStringList& catalog, const std::filesystem::path& file,
                          int error) {
  std::string message = catalog.LookupFormat("sFileNotFound", {QuotedPath(file)});
  if (error != 0) {
    message += " (" + std::generic_category().message(error) + ")";
  }
  return message;
}

} // namespace dz
