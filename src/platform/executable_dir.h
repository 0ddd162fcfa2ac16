#pragma once

#include <filesystem>

namespace dz {

// The folder of the running executable (resolved from /proc/self/exe), where the
// message file and DIZAZUZ.INI lie. The current folder when that cannot be resolved.
std::filesystem::path ExecutableDir();

} // namespace dz
