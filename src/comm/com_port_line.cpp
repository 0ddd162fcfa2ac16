#include "comm/com_port_line.h"

#include "comm/com_port_error.h"

#include <array>
#include <cerrno>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace dz {
namespace {

// The system's constant for each rate in TBaudRate's order; B0 where it has none.
constexpr std::array<speed_t, 13> kRateCodes{B110, B300,   B600,   B1200, B2400,  B4800,  B9600,
                                             B0,   B19200, B38400, B0,    B57600, B115200};

tcflag_t SizeFlag(TDataBits bits) {
  switch (bits) {
  case TDataBits::dbFive:
    return CS5;
  case TDataBits::dbSix:
    return CS6;
  case TDataBits::dbSeven:
    return CS7;
  case TDataBits::dbEight:
    break;
  }
  return CS8;
}

tcflag_t ParityFlags(TParityBits bits) {
  switch (bits) {
  case TParityBits::prNone:
    break;
  case TParityBits::prOdd:
    return PARENB | PARODD;
  case TParityBits::prEven:
    return PARENB;
  case TParityBits::prMark:
    return PARENB | PARODD | CMSPAR;
  case TParityBits::prSpace:
    return PARENB | CMSPAR;
  }
  return 0;
}

// Unix98 pseudo-terminal slaves (/dev/pts/N) live on these majors.
bool IsPseudoTerminal(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
    return false;
  }
  const unsigned majorNumber = major(info.st_rdev);
  return majorNumber >= 136 && majorNumber <= 143;
}

constexpr tcflag_t kFramingFlags = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

} // namespace

termios LineTermios(const termios& current, const TComPort& port) {
  const speed_t rate = kRateCodes.at(static_cast<std::size_t>(port.BaudRate()));
  if (rate == B0) {
    RaiseComError(kSetStateFailed, EINVAL);
  }
  termios line = current;
  line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF | IXANY | INPCK | IGNPAR);
  line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // HUPCL off: closing must not pulse DTR and RTS, which some devices take for a reset.
  line.c_cflag &= ~static_cast<tcflag_t>(kFramingFlags | CRTSCTS | HUPCL);
  // CLOCAL: the displays have no carrier line, and open must not wait for one.
  line.c_cflag |= CREAD | CLOCAL | SizeFlag(port.DataBits()) | ParityFlags(port.Parity().Bits());
  if (port.StopBits() != TStopBits::sbOneStopBit) {
    line.c_cflag |= CSTOPB; // with 5 data bits the hardware makes this 1.5 stop bits
  }
  // A byte with a parity error arrives as 0 when checking is on: the kernel's way of
  // replacing it.
  if (port.Parity().Check() || port.Parity().Replace()) {
    line.c_iflag |= INPCK;
  }
  const TFlowControl& flow = port.FlowControl();
  if (flow.OutCtsFlow() || flow.ControlRts() == TRtsFlowControl::rtsHandshake) {
    line.c_cflag |= CRTSCTS;
  }
  if (flow.XonXoffOut()) {
    line.c_iflag |= IXON;
  }
  if (flow.XonXoffIn()) {
    line.c_iflag |= IXOFF;
  }
  line.c_cc[VSTART] = 17;
  line.c_cc[VSTOP] = 19;
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  cfsetispeed(&line, rate);
  cfsetospeed(&line, rate);
  return line;
}

termios RequestedTermios(const TComPort& port) {
  return LineTermios(termios{}, port);
}

void ApplyTermios(int fd, const termios& wanted) {
  const bool pseudoTerminal = IsPseudoTerminal(fd);
  // The C library reports the pseudo-terminal's dropping of the parity as EINVAL after
  // the settings were taken; the read-back below decides instead.
  if (tcsetattr(fd, TCSANOW, &wanted) != 0 && !(pseudoTerminal && errno == EINVAL)) {
    RaiseComError(kSetStateFailed, errno);
  }
  termios actual{};
  if (tcgetattr(fd, &actual) != 0) {
    RaiseComError(kSetStateFailed, errno);
  }
  tcflag_t compared = kFramingFlags | CRTSCTS;
  if (pseudoTerminal) {
    compared &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  }
  const bool sameRate =
      cfgetospeed(&actual) == cfgetospeed(&wanted) && cfgetispeed(&actual) == cfgetispeed(&wanted);
  if (!sameRate || (actual.c_cflag & compared) != (wanted.c_cflag & compared)) {
    RaiseComError(kSetStateFailed, EINVAL);
  }
}

void ApplyModemLines(int fd, const TFlowControl& flow) {
  int raise = 0;
  int lower = 0;
  (flow.ControlDtr() == TDtrFlowControl::dtrDisable ? lower : raise) |= TIOCM_DTR;
  const TRtsFlowControl rts = flow.ControlRts();
  if (rts != TRtsFlowControl::rtsHandshake) { // the kernel drives RTS in handshake mode
    (rts == TRtsFlowControl::rtsEnable ? raise : lower) |= TIOCM_RTS;
  }
  for (const auto& [request, bits] : {std::pair{TIOCMBIS, raise}, std::pair{TIOCMBIC, lower}}) {
    if (bits != 0 && ioctl(fd, request, &bits) != 0 && errno != ENOTTY && errno != EINVAL) {
      RaiseComError(kSetStateFailed, errno);
    }
  }
}

} // namespace dz
