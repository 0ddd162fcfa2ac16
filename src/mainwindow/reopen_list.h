#pragma once

// The reopen list: the five text files used last, most recent first, kept across runs in
// section "Application" of DIZAZUZ.INI under the keys LastUsedFile0 to LastUsedFile4.
// The list in memory is always what the file held at the last read, so a write that
// fails leaves the user's stored list as it was and the menu showing it.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dz {

inline constexpr std::size_t kRecentFileCount = 5;

// Index 0 is the most recent file; an empty string is a free entry.
using RecentFileList = std::array<std::string, kRecentFileCount>;

// `list` with `fileName` at its head. An entry that equals `fileName` apart from the
// letter case of a to z leaves its place; the entries before the first free place move
// down one (when there is none, the last entry is dropped); the others keep their places.
RecentFileList PutAtHead(const RecentFileList& list, std::string_view fileName);

// DIZAZUZ.INI beside the program when the program's folder is writable, else in the
// settings store's folder (an installed program's folder belongs to the system).
std::filesystem::path RecentFilesIniPath(const std::filesystem::path& programDir,
                                         const std::filesystem::path& settingsDir);

// Where this program keeps DIZAZUZ.INI: as RecentFilesIniPath for the running program and
// the settings store's folder, except that a store named by $DIZAZUZ_SETTINGS takes the
// file with it, so that one variable keeps a whole run's state apart (tests, a second
// set-up on one machine).
std::filesystem::path DefaultRecentFilesIniPath();

// The stored list; missing keys, or a missing or unreadable file, give free entries.
RecentFileList ReadRecentFiles(const std::filesystem::path& iniFileName);

// Puts `fileName` at the head of `list` and stores the result (with an empty name only
// reads), then returns what the file holds. The name is stored absolute and with its
// links resolved, so that it names the same file from any working folder. A name that cannot be
// stored as one line and a failed write are not reported: the stored list simply lacks the name.
RecentFileList UpdateRecentFiles(const RecentFileList& list, std::string_view fileName,
                                 const std::filesystem::path& iniFileName);

// Takes `fileName` out of the stored list, the later entries moving up one, and returns
// what the file then holds.
RecentFileList RemoveRecentFile(const RecentFileList& list, std::string_view fileName,
                                const std::filesystem::path& iniFileName);

// What the item of one entry in the Reopen menu shows.
struct ReopenItem {
  std::string caption; // "&N: path", with "&" in the path doubled so that it shows as is
  bool enabled = false;
  bool visible = false;
};

// The items ViewFile0 to ViewFile4: one per stored entry; an empty list shows a single
// greyed item of full stops in place of entry 0.
std::array<ReopenItem, kRecentFileCount> ReopenItems(const RecentFileList& list);

} // namespace dz
