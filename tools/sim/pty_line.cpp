/*
 * Sets up a pseudo-terminal and keeps both ends open for the simulator. The constructor must
 * finish every step in order, and the first that fails throws with the errno it left. Afterwards
 * Rate reads the line speed through the slave end, until HangUp closes both.
 */
#include "sim/pty_line.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace dz::sim {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PtyLine::PtyLine() {
  m_master = UniqueFd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!m_master.Valid()) {
    Fail("cannot open a pseudo-terminal");
  }
  // The slave cannot be opened until it is unlocked, so this comes before the open below.
  if (grantpt(m_master.Get()) != 0 || unlockpt(m_master.Get()) != 0) {
    Fail("cannot unlock the pseudo-terminal");
  }
  char name[128] = {};
  if (ptsname_r(m_master.Get(), name, sizeof name) != 0) {
    Fail("cannot name the pseudo-terminal");
  }
  m_devicePath = name;
  m_slave = UniqueFd(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!m_slave.Valid()) {
    Fail("cannot open the pseudo-terminal's device");
  }
  termios raw{};
  if (tcgetattr(m_slave.Get(), &raw) != 0) {
    Fail("cannot read the pseudo-terminal's settings");
  }
  cfmakeraw(&raw);
  if (tcsetattr(m_slave.Get(), TCSANOW, &raw) != 0) {
    Fail("cannot put the pseudo-terminal in raw mode");
  }
  // The existing flags are read first so that only O_NONBLOCK is added. It applies to the master
  // alone; the slave's descriptors keep their own mode.
  const int flags = fcntl(m_master.Get(), F_GETFL);
  if (flags < 0 || fcntl(m_master.Get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    Fail("cannot make the pseudo-terminal non-blocking");
  }
}

unsigned PtyLine::Rate() const {
  termios settings{};
  if (!m_slave.Valid() || tcgetattr(m_slave.Get(), &settings) != 0) {
    return 0;
  }
  constexpr std::array<std::pair<speed_t, unsigned>, 8> kRates{{{B1200, 1200},
                                                                {B2400, 2400},
                                                                {B4800, 4800},
                                                                {B9600, 9600},
                                                                {B19200, 19200},
                                                                {B38400, 38400},
                                                                {B57600, 57600},
                                                                {B115200, 115200}}};
  // Terminal settings belong to the device, so a speed set through another descriptor shows here.
  // Speed codes need not equal the rate in numbers, hence the table.
  const speed_t speed = cfgetospeed(&settings);
  for (const auto& [code, rate] : kRates) {
    if (code == speed) {
      return rate;
    }
  }
  return 0;
}

void PtyLine::HangUp() {
  m_slave.Reset();
  m_master.Reset();
}

} // namespace dz::sim
