/*
 * Keeps what a display held as a new text file in a given folder. SaveDisplayBackup readies the
 * folder, claims a free name by creating the file, then has the text-file writer fill it. A
 * failing step ends the save and hands its message back in BackupOutcome with an empty path. The
 * claim must come before the writing, since it settles which run owns a name.
 */
#include "texts/display_backup.h"
#include "common/quoted_input.h"
#include "common/utc_text.h"

#include "platform/file_open.h"
#include "platform/unique_fd.h"
#include "texts/td_texts.h"
#include "texts/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace dz {

namespace {

constexpr int kMaxAttempts = 1000;

// Whole seconds, as in "20240102T030405Z", so two saves within one second share a stamp and differ
// only by their attempt number.
std::string UtcStamp(std::chrono::system_clock::time_point when) {
  return UtcText(std::chrono::system_clock::to_time_t(when), "%Y%m%dT%H%M%SZ");
}

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

// A folder of the user's, made private when this makes it.
std::string PrepareFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    return {};
  }
  // False without an error means the folder was there after all, which is no failure.
  if (!std::filesystem::create_directories(folder, error) && error) {
    return "the backup folder " + QuotedPath(folder) + " could not be made: " + error.message();
  }
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  return {};
}

} // namespace

std::string BackupFileName(std::string_view port, std::chrono::system_clock::time_point when,
                           int attempt) {
  std::string name;
  // A run of other characters shrinks to one "_", and none is put at the start: "/dev/ttyUSB0"
  // becomes "dev_ttyUSB0".
  for (const char c : port) {
    const char kept = IsNameCharacter(c) ? c : '_';
    if (kept != '_' || (!name.empty() && name.back() != '_')) {
      name.push_back(kept);
    }
  }
  while (!name.empty() && name.back() == '_') {
    name.pop_back();
  }
  // With dots alone the search gives npos, the whole name goes and the fallback below applies.
  name.erase(0, name.find_first_not_of('.')); // never a hidden file
  if (name.empty()) {
    name = "display";
  }
  name += '-' + UtcStamp(when);
  if (attempt > 1) {
    name += '-' + std::to_string(attempt);
  }
  return name + ".txt";
}

BackupOutcome SaveDisplayBackup(const TextsContent& held, const std::filesystem::path& folder,
                                std::string_view port, std::chrono::system_clock::time_point when,
                                UiServices& ui, const NationalStringList& catalog) {
  if (std::string failure = PrepareFolder(folder); !failure.empty()) {
    return {.file = {}, .failure = std::move(failure)};
  }
  // The name is taken first, exclusively, so that two runs at one second never write
  // one file; the replacing writer then fills it whole and keeps its 0600.
  std::filesystem::path file;
  // Only a taken name leads to another try, the second ending in "-2"; any other error ends the
  // save at once.
  for (int attempt = 1; attempt <= kMaxAttempts && file.empty(); ++attempt) {
    const std::filesystem::path candidate = folder / BackupFileName(port, when, attempt);
    const UniqueFd reserved{CreateNewPrivateFile(candidate)};
    if (reserved.Get() >= 0) {
      file = candidate;
    } else if (errno != EEXIST) {
      return {.file = {},
              .failure = "the backup " + QuotedPath(candidate) +
                         " could not be made: " + std::strerror(errno)};
    }
  }
  if (file.empty()) {
    return {.file = {}, .failure = "no free name for a backup in " + QuotedPath(folder)};
  }
  TTdTexts texts{ui, catalog};
  texts.SetContent(held);
  if (const std::optional<std::string> failure = WriteTextFileCopy(texts, file, catalog)) {
    // The claimed file already exists, so a failed write has to take it away again. The removal's
    // own error is dropped to report the writer's.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return {.file = {}, .failure = *failure};
  }
  return {.file = file, .failure = {}};
}

} // namespace dz
