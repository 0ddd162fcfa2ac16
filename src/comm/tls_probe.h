#pragma once

// Whether a server speaks TLS. A TLS server says nothing of its own and drops a plain
// client that sends it anything else, which looks like a busy or broken server; only a
// TLS greeting (a ClientHello) gets it to answer, with a TLS record. The probe makes a
// connection of its own for that and says nothing on the connection it is asked about.

#include "comm/network_port.h"
#include "platform/tick_source.h"

#include <cstdint>

namespace dz {

// Connects to `port`'s server afresh, sends a ClientHello and waits up to `ms` for the
// first bytes of the answer: true when they begin a TLS record (a ServerHello, or an
// alert that no cipher suits). Never raises: a server that cannot be reached is no TLS one.
bool AnswersTls(NetworkPort port, TickSource& ticks, std::uint32_t ms = 1000);

// Whether `bytes` begin a TLS record: a type of 21 (alert) or 22 (handshake), then major
// version 3 and a minor version of at most 4.
bool BeginsTlsRecord(std::string_view bytes);

} // namespace dz
