// Files a killed save left behind, and the question before a file is replaced.

#include "mainwindow/file_questions.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/window_questions.h"
#include "platform/leftover_files.h"
#include "platform/ui_services.h"

#include <QDateTime>
#include <QLocale>

#include <sys/stat.h>

namespace dz {
namespace {

// When the copy was made, as the user's locale writes a date and time.
std::string MadeAt(const std::filesystem::path& copy) {
  struct stat status {};
  // A copy that cannot be examined gives an empty string, so the question is still asked, only
  // without a time.
  if (::stat(copy.c_str(), &status) != 0) {
    return {};
  }
  return QLocale()
      .toString(QDateTime::fromSecsSinceEpoch(status.st_mtime), QLocale::ShortFormat)
      .toStdString();
}

} // namespace

void OfferLeftoverCopy(UiServices& ui, const NationalStringList& catalog,
                       const std::string& fileName) {
  if (fileName.empty()) {
    return;
  }
  const auto copy = FindLeftoverCopy(fileName);
  if (!copy) {
    return;
  }
  const std::string question =
      catalog.LookupMessage("sLeftoverCopyFound", {QuotedPath(fileName), MadeAt(*copy)});
  // Yes puts the old bytes back and No deletes the copy; any other answer touches neither file, so
  // the copy stays on disk for a later call.
  switch (questions::kLeftoverCopy.Ask(ui, question, MessageIcon::Warning)) {
  case DialogButton::Yes:
    // A set error code means the restore failed; the message gives the copy's path so the user can
    // still find the old bytes.
    if (const std::error_code error = RestoreLeftoverCopy(*copy, fileName)) {
      ui.ShowInfo(
          catalog.LookupFormat("sLeftoverCopyNotRestored", {error.message(), copy->string()}));
    }
    break;
  case DialogButton::No: {
    // The error_code overload keeps a failed delete from throwing; the copy then simply remains.
    std::error_code ignored;
    std::filesystem::remove(*copy, ignored);
    break;
  }
  default:
    break;
  }
}

bool MayReplaceExisting(UiServices& ui, const NationalStringList& catalog,
                        const std::string& fileName) {
  std::error_code error;
  // With an error_code, exists returns false rather than throwing, so a path that cannot be
  // examined is not asked about.
  if (!std::filesystem::exists(fileName, error)) {
    return true;
  }
  // Only an explicit Yes permits the replacement.
  return questions::kReplaceExisting.Ask(
             ui, catalog.LookupFormat("sReplaceExistingFile", {QuotedPath(fileName)}),
             MessageIcon::Warning) == DialogButton::Yes;
}

} // namespace dz
