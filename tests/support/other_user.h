#pragma once

// Another real user on the machine, for tests of what one user may plant for another:
// only root can act as them, so callers skip when RunAsNobody is unavailable.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dz::test {

// Whether this process can run programs as the user nobody (it is root and setpriv is there).
[[nodiscard]] bool CanActAsNobody();
[[nodiscard]] uid_t NobodyUid();

// Runs `args` (a program and its arguments) as nobody with nobody's group; true when it
// ran and exited with 0.
bool RunAsNobody(const std::vector<std::string>& args);

// A folder inside `parent` as /tmp is: sticky and writable by everyone, owned by `owner`;
// every folder above it is made passable for others, as they are on a real system.
std::filesystem::path SharedFolder(const std::filesystem::path& parent, const std::string& name,
                                   uid_t owner);

} // namespace dz::test
