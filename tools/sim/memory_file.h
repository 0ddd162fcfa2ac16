#pragma once

// The simulator's memory on disk, in a form a person can read and edit:
//
//   # dizazuz-sim display memory
//   model VEK-72
//   setup "541E1 11                        "
//   clock 24-03-03 14:07 7
//   parameter 5 131
//   text 5 0 "Boiler \xF1\xF2 bar"
//
// One entry a line: the model first; then the setup (32 bytes), the clock (year within
// the century, month, day, hour, minute, day of week 1 = Monday), the text parameter byte
// of each text that has one other than 128, and each line of a text that is not blank.
// Quoted bytes are written as they are when printable ASCII, as \\ and \" for the two
// quoting characters, and as \xHH otherwise; trailing spaces of a text line may be left
// out. Blank lines and lines starting with # are ignored.

#include "sim/display_clock.h"
#include "sim/display_memory.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace dz::sim {

struct StoredDisplay {
  DisplayMemory memory;
  std::optional<ClockValue> clock; // the clock resumes from here when present
};

// A memory file that cannot be read or written; the message names the file and, for a
// malformed entry, its line.
class MemoryFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

StoredDisplay LoadMemoryFile(const std::filesystem::path& path);

// Replaces the file whole (a temporary file beside it, then a rename), so an interrupted
// save never leaves half a memory behind.
void SaveMemoryFile(const std::filesystem::path& path, const StoredDisplay& display);

} // namespace dz::sim
