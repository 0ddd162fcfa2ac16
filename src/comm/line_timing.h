#pragma once

// How long bytes take on a serial line with a port's settings.

#include "comm/com_port.h"

#include <cstdint>

namespace dz {

// The rate in bits per second.
unsigned BitsPerSecond(TBaudRate rate);

// Microseconds one byte takes on the line with `port`'s settings, rounded up.
unsigned ByteTimeUs(const TComPort& port);

// Milliseconds `count` bytes take on the line, rounded up.
std::uint64_t LineTimeMs(const TComPort& port, std::uint64_t count);

} // namespace dz
