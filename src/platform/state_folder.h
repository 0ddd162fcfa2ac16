#pragma once

// The user's state folder for this program: $XDG_STATE_HOME/dizazuz, else
// ~/.local/state/dizazuz. It holds what must outlive a crash but is no setting: the
// recovery files of unsaved texts and the copies of files rewritten in place whose own
// folder takes no new file.

#include <filesystem>
#include <optional>

namespace dz {

// Where the folder is; empty when neither variable names a home.
[[nodiscard]] std::filesystem::path StateFolder();

// The folder, made (for this user only) where it is missing; nothing when it cannot be.
[[nodiscard]] std::optional<std::filesystem::path> MadeStateFolder();

} // namespace dz
