#pragma once

// How the port's line settings become terminal settings, and the checks around applying
// them, kept apart from the port so that each rule can be seen on its own.

#include "comm/com_port.h"
#include "comm/line_timing.h"

#include <termios.h>

namespace dz {

// `current` turned into the raw byte line the port's settings describe. Reads never
// block in the kernel (VMIN 1 with O_NONBLOCK), so a read of 0 bytes means the line
// was hung up. Raises "Unable to set com state: " for a rate the system cannot set.
termios LineTermios(const termios& current, const TComPort& port);

// Applies `wanted` to `fd` and reads it back. A pseudo-terminal forces 8 data bits and no
// parity whatever it is asked, so that difference alone is accepted there; any other
// difference raises "Unable to set com state: ".
void ApplyTermios(int fd, const termios& wanted);

// Holds DTR and RTS on or off as the flow control says (not where the line has none).
void ApplyModemLines(int fd, const TFlowControl& flow);

// The terminal settings the port's line settings stand for on a local device. A
// pseudo-terminal keeps 8N1 whatever it is asked, so this is where they can be seen.
termios RequestedTermios(const TComPort& port);

} // namespace dz
