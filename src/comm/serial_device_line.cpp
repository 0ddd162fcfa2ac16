#include "comm/serial_device_line.h"

#include "comm/com_port.h"
#include "comm/com_port_error.h"
#include "comm/com_port_line.h"
#include "platform/fd_wait.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace dz {

SerialDeviceLine::SerialDeviceLine(const std::string& device, const std::string& name) {
  UniqueFd fd{open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
  if (!fd.Valid()) {
    RaiseOpenError(device, name, errno);
  }
  // TIOCEXCL keeps other programs out, except those with administrator rights; the lock
  // keeps out every program that asks for it, this one included.
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    const int code = errno == EWOULDBLOCK ? EBUSY : errno;
    RaiseOpenError(device, name, code);
  }
  ioctl(fd.Get(), TIOCEXCL);
  m_fd = std::move(fd);
}

SerialDeviceLine::~SerialDeviceLine() {
  ioctl(m_fd.Get(), TIOCNXCL); // the flag outlives this descriptor on a terminal kept open
}

void SerialDeviceLine::ApplySettings(const TComPort& port) {
  // Opening raised DTR and RTS; they are set as the flow control asks before anything
  // else, so the device sees as short a pulse as the system allows.
  ApplyModemLines(m_fd.Get(), port.FlowControl());
  termios current{};
  if (tcgetattr(m_fd.Get(), &current) != 0) {
    RaiseComError(kSetStateFailed, errno);
  }
  ApplyTermios(m_fd.Get(), LineTermios(current, port));
  ApplyModemLines(m_fd.Get(), port.FlowControl());
}

ssize_t SerialDeviceLine::ReadSome(char* dest, std::size_t size) {
  return ::read(m_fd.Get(), dest, size);
}

ssize_t SerialDeviceLine::WriteSome(const char* data, std::size_t size) {
  return ::write(m_fd.Get(), data, size);
}

int SerialDeviceLine::InputWaiting() {
  int waiting = 0;
  return ioctl(m_fd.Get(), FIONREAD, &waiting) == 0 ? waiting : -1;
}

int SerialDeviceLine::OutputQueued() {
  int queued = 0;
  return ioctl(m_fd.Get(), TIOCOUTQ, &queued) == 0 ? queued : 0;
}

void SerialDeviceLine::DiscardInput() {
  tcflush(m_fd.Get(), TCIFLUSH);
}

bool SerialDeviceLine::Gone() {
  pollfd line{m_fd.Get(), 0, 0};
  return poll(&line, 1, 0) == 1 && (line.revents & (POLLHUP | POLLERR)) != 0;
}

void SerialDeviceLine::WaitReadable(std::optional<std::uint32_t> ms) {
  WaitForFd(m_fd.Get(), FdEvent::Readable, ms);
}

void SerialDeviceLine::WaitWritable(std::optional<std::uint32_t> ms) {
  WaitForFd(m_fd.Get(), FdEvent::Writable, ms);
}

} // namespace dz
