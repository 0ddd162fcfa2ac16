#pragma once

// What a file on disk was when the program last read or wrote it, to tell later whether
// someone else has changed, replaced or removed it since. The bytes decide: a file written
// again with the same bytes (a sync tool, a touch) is no change, while a change that kept
// size and time (a second save within a tick) still is one.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace dz {

struct FileIdentity {
  std::uint64_t device = 0; // the volume on Windows
  std::uint64_t inode = 0;  // the file index on Windows
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t hash = 0; // of the bytes

  // The file as it is now; nothing when it is missing or cannot be read.
  [[nodiscard]] static std::optional<FileIdentity> Of(const std::filesystem::path& file);
};

enum class DiskChange {
  None,    // the bytes are those seen
  Changed, // other bytes are there now
  Gone,    // no readable file is there any more
};

// How `file` differs from what was `seen` there; a file that was never seen (a new one)
// counts as unchanged while it does not exist.
[[nodiscard]] DiskChange CompareWithDisk(const std::optional<FileIdentity>& seen,
                                         const std::filesystem::path& file);

} // namespace dz
