#pragma once

// The record of one transfer under way. The kernel has no asynchronous transfers on a
// terminal, so a transfer that cannot finish at once keeps its progress here and is
// driven to its end (or its deadline) when it is waited for.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dz {

struct PendingOp {
  enum class Kind { Write, Read };

  Kind kind = Kind::Write;
  std::string data;               // a write's bytes
  std::string* buffer = nullptr;  // a read's destination, owned by the caller
  std::size_t target = 0;         // bytes to transfer
  std::size_t done = 0;           // bytes transferred so far
  std::uint32_t start = 0;        // tick at the start
  std::uint64_t totalLimitMs = 0; // the whole transfer's time, 0 = no limit
  std::uint32_t lastByte = 0;     // a read's tick of its last received byte
  bool receivedAny = false;       // a read's interval timer runs from its first byte
  bool finished = false;
  int error = 0; // errno of a failure met while another transfer was being completed
};

} // namespace dz
