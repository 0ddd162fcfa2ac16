#pragma once

// Recovery files: the unsaved texts of a running program, kept in the state folder so
// that a logout, a kill or a crash does not lose them. Each process keeps one, named for
// its process number: the texts as a text file, and beside it the name of the file they
// belong to and when they were last edited. The next start finds those whose process is
// gone and offers them.

#include "platform/file_identity.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

struct Recovery {
  std::filesystem::path texts; // a text file
  std::filesystem::path about; // the file name and the time of the edit
  std::string fileName;        // the file the texts belong to; empty for texts of no file
  std::time_t editedAt = 0;
  // The file as the window last read or wrote it; nothing for a new file or an older
  // recovery.
  std::optional<FileIdentity> seen;
};

class RecoveryStore {
public:
  // `folder` is made (for this user only) when the first recovery is written; `owner` is
  // the process whose recovery Write and RemoveOwn handle.
  RecoveryStore(std::filesystem::path folder, const NationalStringList& catalog, pid_t owner);

  // Writes the owner's recovery of `texts`, in place of its earlier one. The failure's
  // message, or nothing.
  [[nodiscard]] std::optional<std::string>
  Write(const TTdAbstractTexts& texts, std::string_view fileName, std::time_t editedAt,
        const std::optional<FileIdentity>& seen = std::nullopt) const;
  void RemoveOwn() const;
  // The recoveries of processes that are gone, newest edit first. Only this user's regular
  // files of a plausible size count: what else carries such a name (a link, a FIFO, a
  // device, another user's file) is passed over, and `skipped` says which and why.
  [[nodiscard]] std::vector<Recovery> Abandoned(std::vector<std::string>* skipped = nullptr) const;
  static void Remove(const Recovery& recovery);
  [[nodiscard]] const std::filesystem::path& Folder() const { return m_folder; }
  // The same owner's store in another folder.
  [[nodiscard]] RecoveryStore At(std::filesystem::path folder) const {
    return {std::move(folder), m_catalog, m_owner};
  }

private:
  [[nodiscard]] Recovery Own() const;

  std::filesystem::path m_folder;
  const NationalStringList& m_catalog;
  pid_t m_owner;
};

// Where recoveries go, in order: the state folder, then where it cannot be written (read
// only, full, over quota) a private folder beside the texts' file, then the runtime folder,
// which lasts until the machine stops. The next start looks in all of them.
[[nodiscard]] std::vector<std::filesystem::path>
RecoveryFolders(const std::filesystem::path& stateFolder, std::string_view fileName);

} // namespace dz
