#pragma once

// Waiting on a POSIX descriptor, for the byte lines and lookups that are built on one.

#include <cstdint>
#include <optional>

namespace dz {

enum class FdEvent { Readable, Writable };

// Blocks until `fd` is ready for `event`, hung up, or `ms` has passed (nothing: no limit).
// A signal does not end the wait early; a descriptor poll cannot watch ends it at once,
// and the caller's next try tells.
void WaitForFd(int fd, FdEvent event, std::optional<std::uint32_t> ms);

} // namespace dz
