#pragma once

// A pseudo-terminal for serial tests: the port under test opens the slave by its path,
// the test plays the peer on the master. The pair keeps a slave descriptor of its own
// open, so the master stays usable while the port closes and reopens; closing the master
// hangs the slave up, which is how a test unplugs the adapter.

#include "platform/unique_fd.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace dz::test {

class PtyPair {
public:
  PtyPair(); // raises std::runtime_error when the system has no pseudo-terminals left
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& SlavePath() const { return m_slavePath; }
  int MasterFd() const { return m_master.Get(); }
  // The pair's own slave descriptor: the terminal's settings can be read through it.
  int SlaveFd() const { return m_slave.Get(); }

  // Peer to port.
  void Send(std::string_view bytes);
  // Port to peer: up to `count` bytes, returning early once they are there.
  std::string Receive(std::size_t count,
                      std::chrono::milliseconds patience = std::chrono::seconds(2));
  // Everything the port sent that has arrived so far, without waiting.
  std::string Drain();
  // Blocks until the slave side has `count` bytes waiting; false after `patience`.
  bool WaitForSlaveInput(std::size_t count,
                         std::chrono::milliseconds patience = std::chrono::seconds(2));

  // Unplugs: closes the master, so the slave is hung up.
  void Hangup();

private:
  UniqueFd m_master;
  UniqueFd m_slave;
  std::string m_slavePath;
};

} // namespace dz::test
