#pragma once

// The user's state folder for this program: $XDG_STATE_HOME/dizazuz, else
// ~/.local/state/dizazuz. It holds what must outlive a crash but is no setting: the
// recovery files of unsaved texts and the copies of files rewritten in place whose own
// folder takes no new file.

#include <filesystem>
#include <optional>
#include <string>

namespace dz {

// Where the folder is; empty when neither variable names a home.
[[nodiscard]] std::filesystem::path StateFolder();

// The folder, made (for this user only) where it is missing; nothing when it cannot be.
[[nodiscard]] std::optional<std::filesystem::path> MadeStateFolder();

// Makes `folder` (and what is missing above it) for this user alone, mode 0700, and makes
// an existing one of this user's 0700 again. Why it cannot be used, or nothing: a link,
// another user's folder, or one that cannot be made.
[[nodiscard]] std::optional<std::string> MadePrivateFolder(const std::filesystem::path& folder);

} // namespace dz
