#pragma once

// Which program keeps a serial device busy, so that the message about a port that would
// not open can name it. Linux tells through /proc: the lock table names the process that
// locked the device, and a process's open descriptors show which files it holds. Another
// user's processes are hidden from us; then nothing is found and nothing is said.

#include <optional>
#include <string>

namespace dz {

struct PortHolder {
  std::string program; // the process's command name
  int pid = 0;
};

// The process holding `device`: the one with a lock on it, else another process that has
// it open. `procRoot` is where the process file system is mounted.
std::optional<PortHolder> FindPortHolder(const std::string& device,
                                         const std::string& procRoot = "/proc");

} // namespace dz
