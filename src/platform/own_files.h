#pragma once

// The program's own files in folders others may reach: leftover copies, temporary files,
// recovery files. One counts only when it is a regular file of this user, of a size such a
// file can have, opened without following a link and without waiting: anyone who can
// write to the folder could have planted a link, a FIFO or a device under the right name,
// and taking it as ours would hand their bytes to the user or hang the program.

#include "platform/unique_fd.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace dz {

// Far above any file of texts the program writes; a file this large is no copy of ours.
inline constexpr off_t kMaxOwnFileSize = off_t{64} << 20;

struct OwnFile {
  UniqueFd fd;
  off_t size = 0;
  std::time_t modified = 0;
};

// The file opened for reading, when it is one of ours; otherwise nothing, and `why` (when
// given) says what it is instead.
[[nodiscard]] std::optional<OwnFile> OpenOwnFile(const std::filesystem::path& file,
                                                 off_t maxSize = kMaxOwnFileSize,
                                                 std::string* why = nullptr);

// The whole of an own file, read through OpenOwnFile.
[[nodiscard]] std::optional<std::string> ReadOwnFile(const std::filesystem::path& file,
                                                     off_t maxSize = kMaxOwnFileSize,
                                                     std::string* why = nullptr);

} // namespace dz
