#pragma once

// The files a save makes beside its target, named so that a later save can tell its own
// from anyone else's: the target's name, a fixed mark, what the file holds and the saving
// process, as in ".texts.txt~dizazuz-new-4711-a8Xk2q". A save that is killed leaves its
// file behind; a new bytes file is then useless and removed by the next save, while a copy
// of the old bytes may be the only whole version of the file and is offered back.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <system_error>

namespace dz {

enum class WriterFile {
  NewBytes, // the new file that is renamed over the target
  OldBytes, // the copy of the old file kept while the target is rewritten in place
};

// The template for mkostemp of this process's file of `kind` for `target`: beside it, or
// in `stateFolder` when that is given (the target's own folder takes no new file). The
// name in the state folder carries a hash of the target's path, as it holds files of many
// folders.
[[nodiscard]] std::string WriterFileTemplate(const std::filesystem::path& target, WriterFile kind,
                                             const std::filesystem::path& stateFolder = {});

// Whether the process that made a file at `madeAt` is gone: no process has its number, or
// the one that has it started later and so is another one.
[[nodiscard]] bool OwnerGone(pid_t pid, std::time_t madeAt);

// The newest copy of the old bytes that a killed rewrite of `target` left, beside it or in
// the state folder. Copies of saves still running are not counted.
[[nodiscard]] std::optional<std::filesystem::path>
FindLeftoverCopy(const std::filesystem::path& target);

// Puts the copy's bytes back as the whole of `target` and removes the copy.
[[nodiscard]] std::error_code RestoreLeftoverCopy(const std::filesystem::path& copy,
                                                  const std::filesystem::path& target);

// Removes the new bytes files that killed saves of `target` left in its folder; other
// files, and those of saves still running, stay.
void RemoveStaleTemporaries(const std::filesystem::path& target);

} // namespace dz
