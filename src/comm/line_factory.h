#pragma once

// Where a port's byte line comes from. The port asks a factory for a line each time it
// opens, so that what it talks over is decided outside it: the system's lines in the
// program, an in-memory line (memory_line.h) in a test.

#include "comm/byte_line.h"
#include "platform/tick_source.h"

#include <functional>
#include <memory>
#include <string>

namespace dz {

// Opens the line for `device`, which the user knows as `name` (for messages). Raises
// EComPort when there is none to be had.
using LineFactory = std::function<std::unique_ptr<ByteLine>(
    const std::string& device, const std::string& name, TickSource& ticks)>;

// The lines of the machine: a connection to a serial device server for a network port name
// ("rfc2217://" or "socket://"), a local serial device for anything else.
std::unique_ptr<ByteLine> OpenSystemLine(const std::string& device, const std::string& name,
                                         TickSource& ticks);

} // namespace dz
