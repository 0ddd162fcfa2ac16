#pragma once

// Appends one line to a log file that other processes may append to at the same time
// (a transfer record shared by several runs). The whole line goes out in one write() on
// a descriptor opened with O_APPEND, under an exclusive flock() for lines too long for
// the kernel to keep whole on their own, so lines never mix. A line that cannot be written
// whole (a full disk) is taken back, so the file holds only whole lines.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace dz {

// Appends `line` and a line break to `file`, creating it (mode 0644 less the umask).
// Gives an empty string on success, else why the line could not be appended.
std::string AppendLine(const std::filesystem::path& file, std::string_view line);

// The same with the line made under the lock from the file's last line (without its line
// break; empty for an empty file), so that a line can name the one before it.
using LineAfter = std::function<std::string(std::string_view lastLine)>;
std::string AppendLineAfter(const std::filesystem::path& file, const LineAfter& make);

} // namespace dz
