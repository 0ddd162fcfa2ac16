#pragma once

// A local serial device (a USB adapter, a built-in UART, a pseudo-terminal) as the port's
// byte line: opened exclusively and non-blocking, set up through the terminal settings
// (on Windows: \\.\COMn, opened for overlapped I/O and set up through its DCB).

#include "comm/byte_line.h"
#include "platform/unique_fd.h"

#include <memory>
#include <string>

namespace dz {

class SerialDeviceLine : public ByteLine {
public:
  // Opens `device`, known to the user as `name`. Raises "Unable to open com port: ".
  SerialDeviceLine(const std::string& device, const std::string& name);
  ~SerialDeviceLine() override;
  SerialDeviceLine(const SerialDeviceLine&) = delete;
  SerialDeviceLine& operator=(const SerialDeviceLine&) = delete;

  void ApplySettings(const TComPort& port) override;
  ssize_t ReadSome(char* dest, std::size_t size) override;
  ssize_t WriteSome(const char* data, std::size_t size) override;
  int InputWaiting() override;
  int OutputQueued() override;
  void DiscardInput() override;
  bool Gone() override;
  void WaitReadable(std::optional<std::uint32_t> ms) override;
  void WaitWritable(std::optional<std::uint32_t> ms) override;
  [[nodiscard]] std::string Detail(int /*code*/) const override { return {}; }

private:
#ifdef _WIN32
  struct Handles;
  std::unique_ptr<Handles> m_handles;
#else
  UniqueFd m_fd;
#endif
};

} // namespace dz
