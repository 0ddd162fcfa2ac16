#pragma once

// Symbolic links followed as the kernel follows them when fs.protected_symlinks is on,
// whatever the machine's own setting: a link in a sticky folder that others may write to
// (/tmp and its like) is followed only when it belongs to this user or to the folder's
// owner. Anyone may plant a link there, and a save that followed it would write wherever
// the planter pointed it, with this user's rights. The program resolves links itself to
// write the file they name, so the kernel never sees them and cannot refuse for it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <system_error>

namespace dz {

// A link the kernel would not follow for this user.
struct RefusedLink {
  std::filesystem::path link;
  std::uint32_t owner = 0; // the uid_t of POSIX systems
  std::string ownerName;   // the user's name, or the number where it has none
};

struct FollowedPath {
  // The file the links end at: every folder on the way without links, "." and ".." taken
  // in the folder they are reached in, the last part's links followed. A path whose
  // folder does not exist keeps its unresolved rest, for opening it to report.
  std::filesystem::path file;
  std::optional<RefusedLink> refused; // when set, `file` must not be written
};

[[nodiscard]] FollowedPath FollowLinks(const std::filesystem::path& path);

// The reason a write through `refused` failed, for messages that show an error's text: its
// message names the link's owner.
[[nodiscard]] std::error_code RefusedLinkError(const RefusedLink& refused);

} // namespace dz
