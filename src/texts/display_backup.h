#pragma once

// What a display held before a write, kept as a text file so that a wrong file can be
// taken back: one file per port and run, named by the port and the time, in a folder the
// user names. A backup is written whole or not at all, and never takes another's name.

#include "texts/td_abstract_texts.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class UiServices;

struct BackupOutcome {
  std::filesystem::path file; // the backup written; empty when none was
  std::string failure;        // why none was written
};

// The backup's name for `port` at `when`: the port's letters and digits, the UTC time,
// and ".txt"; `attempt` above 1 is appended for a name already taken.
std::string BackupFileName(std::string_view port, std::chrono::system_clock::time_point when,
                           int attempt = 1);

// Saves `held` in `folder` (made, 0700, when missing) as a text file of its own, 0600.
BackupOutcome SaveDisplayBackup(const TextsContent& held, const std::filesystem::path& folder,
                                std::string_view port, std::chrono::system_clock::time_point when,
                                UiServices& ui, const NationalStringList& catalog);

} // namespace dz
