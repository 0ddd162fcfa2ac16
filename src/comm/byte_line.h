#pragma once

// The byte line under a serial port: a local serial device, or a connection to a serial
// device server. The port keeps the transfers, their deadlines and the fault rules; a
// line only moves bytes without blocking and waits for itself, however it is built.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace dz {

class TComPort;

class ByteLine {
public:
  ByteLine() = default;
  virtual ~ByteLine() = default;
  ByteLine(const ByteLine&) = delete;
  ByteLine& operator=(const ByteLine&) = delete;

  // Puts the port's rate, framing and modem lines into effect. Raises EComPort.
  virtual void ApplySettings(const TComPort& port) = 0;
  // Never block. A count of bytes; 0 from ReadSome once the line is gone; -1 with errno
  // set otherwise (EAGAIN: nothing now).
  virtual ssize_t ReadSome(char* dest, std::size_t size) = 0;
  virtual ssize_t WriteSome(const char* data, std::size_t size) = 0;
  // Received bytes waiting, or -1 with errno set.
  virtual int InputWaiting() = 0;
  // Bytes taken by WriteSome that have not left this machine yet.
  virtual int OutputQueued() = 0;
  virtual void DiscardInput() = 0;
  // Whether the line has gone (an unplugged adapter, a connection closed by the peer).
  virtual bool Gone() = 0;
  // Block until the line has input (or has gone), or room to write, or until `ms` has
  // passed (nothing: no limit). They may end early: callers look again and wait again.
  virtual void WaitReadable(std::optional<std::uint32_t> ms) = 0;
  virtual void WaitWritable(std::optional<std::uint32_t> ms) = 0;
  // Appended to a failure's code in messages: what went wrong where, or empty.
  [[nodiscard]] virtual std::string Detail(int code) const = 0;
};

} // namespace dz
