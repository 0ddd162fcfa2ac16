#pragma once

// A line in edit form (code page 850) for a reader on a terminal or in a report.

#include <string>
#include <string_view>

namespace dz {

// UTF-8, with control characters written as \xNN so that a file or a display cannot send
// commands to the terminal that shows the line.
std::string PrintableLine(std::string_view cp850);

} // namespace dz
