#pragma once

// The simulator's end of the serial line: the master side of a pseudo-terminal whose
// slave device the program under test opens as its serial port.

#include "platform/unique_fd.h"

#include <string>

namespace dz::sim {

class PtyLine {
public:
  // Opens a new pseudo-terminal with its slave in raw mode, so no byte is translated or
  // echoed. Throws std::system_error when the system has none to give.
  PtyLine();

  // The slave device, e.g. /dev/pts/4.
  const std::string& DevicePath() const { return m_devicePath; }

  // The master side, non-blocking; -1 once hung up.
  int MasterFd() const { return m_master.Get(); }

  // The rate the device is set to, in bits per second; 0 for one not listed here.
  unsigned Rate() const;

  // Closes both sides: whoever has the device open sees the line hang up.
  void HangUp();

private:
  UniqueFd m_master;
  // Held open so that the line stays up while the program under test closes and reopens
  // its port; otherwise the master would see a hang-up between two sessions.
  UniqueFd m_slave;
  std::string m_devicePath;
};

} // namespace dz::sim
