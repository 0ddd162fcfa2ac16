#pragma once

// A display that already holds a file of texts, as if the editor had written the file to
// it: the demonstration display starts this way, so that a read shows something at once.

#include "sim/display_memory.h"

#include <filesystem>
#include <stdexcept>

namespace dz::sim {

// A file of texts that cannot be loaded; the message is the editor's own for the fault.
class TextsFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The memory of a display of the file's model after a write of the file (a text file, or
// a spreadsheet file by its ".csv" name): its texts and switches, and the setup positions
// the file keeps laid over the factory setup. Reads the message file beside the program for
// the header and mark texts.
DisplayMemory MemoryOfTextsFile(const std::filesystem::path& path);

} // namespace dz::sim
