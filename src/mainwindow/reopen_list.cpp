/*
 * Computes, stores and captions the reopen list. The list functions work on copies: an update
 * builds a new list, writes it entry by entry, and returns what a fresh read finds, so callers
 * take the returned list as the current one. PutAtHead and ReopenItems touch no file.
 */
#include "mainwindow/reopen_list.h"

#include "common/strings.h"
#include "platform/executable_dir.h"
#include "platform/profile_file.h"
#include "platform/same_file.h"
#include "platform/settings_store.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

namespace dz {
namespace {

constexpr std::string_view kSection = "Application";
constexpr std::string_view kIniName = "DIZAZUZ.INI";
constexpr std::string_view kPlaceholder = ".....................";

std::string KeyOf(std::size_t index) {
  return "LastUsedFile" + std::to_string(index);
}

bool IsWritableFolder(const std::filesystem::path& folder) {
  // Creating a file in a folder needs search permission as well as write permission, hence both
  // flags.
  return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string WithAmpersandsDoubled(std::string_view path) {
  std::string shown;
  for (const char c : path) {
    shown += c;
    if (c == '&') {
      shown += '&';
    }
  }
  return shown;
}

// Writes from the last entry to the first: each step only overwrites an entry that the
// new list drops, has already copied one place down, or that held the name now put at
// the head, so a write that fails halfway leaves every other stored name in the file.
void WriteRecentFiles(const std::filesystem::path& iniFileName, const RecentFileList& list) {
  // An error here is ignored because the writes below report whether the entries can be stored.
  std::error_code ignored;
  std::filesystem::create_directories(iniFileName.parent_path(), ignored);
  // The test compares before it decrements, so the body sees 4 down to 0 and the unsigned index
  // never wraps inside it.
  for (std::size_t i = kRecentFileCount; i-- > 0;) {
    if (!WriteProfileString(iniFileName, kSection, KeyOf(i), list[i]).ok) {
      return;
    }
  }
}

} // namespace

// Frees the place of an equal entry, then shifts only the entries before the first free place.
// With {A, B, C, "", E} and the name "c", C is cleared, firstFree is 2, and the result is {c, A,
// B, "", E}.
RecentFileList PutAtHead(const RecentFileList& list, std::string_view fileName) {
  RecentFileList result = list;
  const std::string wanted = UpperCaseAscii(fileName);
  std::size_t firstFree = kRecentFileCount;
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    if (UpperCaseAscii(result[i]) == wanted) {
      result[i].clear();
    }
    if (result[i].empty() && firstFree == kRecentFileCount) {
      firstFree = i;
    }
  }
  // A full list without the name gives up its last entry.
  if (firstFree == kRecentFileCount) {
    firstFree = kRecentFileCount - 1;
  }
  // Runs from the back so that each entry is copied before it is overwritten.
  for (std::size_t p = firstFree; p > 0; --p) {
    result[p] = result[p - 1];
  }
  result[0] = fileName;
  return result;
}

std::filesystem::path RecentFilesIniPath(const std::filesystem::path& programDir,
                                         const std::filesystem::path& settingsDir) {
  return (IsWritableFolder(programDir) ? programDir : settingsDir) / kIniName;
}

std::filesystem::path DefaultRecentFilesIniPath() {
  const std::filesystem::path settingsDir = SettingsFilePath().parent_path();
  if (SettingsFileOverride()) {
    return settingsDir / kIniName;
  }
  return RecentFilesIniPath(ExecutableDir(), settingsDir);
}

RecentFileList ReadRecentFiles(const std::filesystem::path& iniFileName) {
  RecentFileList list;
  const auto profile = ReadProfileFile(iniFileName);
  if (!profile) {
    return list;
  }
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    list[i] = profile->ReadString(kSection, KeyOf(i)).value_or("");
  }
  return list;
}

RecentFileList UpdateRecentFiles(const RecentFileList& list, std::string_view fileName,
                                 const std::filesystem::path& iniFileName) {
  if (fileName.empty()) {
    return ReadRecentFiles(iniFileName);
  }
  const std::string absolute = AbsoluteFileName(fileName);
  if (IsWritableValue(absolute)) {
    WriteRecentFiles(iniFileName, PutAtHead(list, absolute));
  }
  return ReadRecentFiles(iniFileName);
}

RecentFileList RemoveRecentFile(const RecentFileList& list, std::string_view fileName,
                                const std::filesystem::path& iniFileName) {
  // Packs the kept entries together, so gaps close too: {A, "", B} without A becomes {B}. Unlike
  // PutAtHead, the match is exact in letter case.
  RecentFileList result{};
  std::size_t kept = 0;
  for (const std::string& entry : list) {
    if (!entry.empty() && entry != fileName) {
      result[kept++] = entry;
    }
  }
  // An unchanged list is not written.
  if (result != list) {
    WriteRecentFiles(iniFileName, result);
  }
  return ReadRecentFiles(iniFileName);
}

std::array<ReopenItem, kRecentFileCount> ReopenItems(const RecentFileList& list) {
  std::array<ReopenItem, kRecentFileCount> items;
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    const bool used = !list[i].empty();
    // The first "&" makes the digit the item's shortcut key: entry 2 holding "a&b.txt" becomes
    // "&2: a&&b.txt".
    std::string caption{"&"};
    caption.append(std::to_string(i)).append(": ").append(WithAmpersandsDoubled(list[i]));
    items[i] = {std::move(caption), used, used};
  }
  // Only entry 0 is tested, so the placeholder also appears when a later entry is used.
  if (!items[0].enabled) {
    items[0].caption = kPlaceholder;
    items[0].visible = true;
  }
  return items;
}

} // namespace dz
