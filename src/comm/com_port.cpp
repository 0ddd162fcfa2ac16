/*
 * Keeps a port's settings and the life of its line. Open resolves a device name, takes a byte line
 * from the factory and applies the stored settings, while Close drops the pending transfers and
 * the line. The setters of the port and of its parity, flow control and timeout parts all go
 * through Change, which stores a differing value and, on an open port, runs the apply step of its
 * group.
 */
#include "comm/com_port.h"

#include "comm/byte_line.h"
#include "comm/com_port_error.h"
#include "comm/com_port_pending.h"
#include "comm/port_names.h"

#include <cerrno>
#include <utility>

namespace dz {

TComPort::TComPort(TickSource& ticks, LineFactory lines)
    : m_ticks(ticks), m_lines(std::move(lines)) {}

TComPort::~TComPort() {
  Close();
}

void TComPort::Open() {
  if (m_isOpen) {
    Close();
  }
  // Both names are taken before the line is asked for: the path to open, and the name a user would
  // recognise in an error text.
  const std::string device = DevicePath();
  const std::string name = m_explicitDevice.empty() ? DeviceName() : m_explicitDevice;
  if (device.empty()) {
    // DeviceName is empty for a port out of range, so the text falls back to the number: Port 25
    // gives "port 26", while Port 2 with no device behind it gives "COM3".
    RaiseOpenError(device, name.empty() ? "port " + std::to_string(m_port + 1) : name, ENOENT);
  }
  m_line = m_lines(device, name, m_ticks);
  if (!m_line) {
    RaiseOpenError(device, name, ENODEV);
  }
  // Set before the settings are applied, so a failure there must undo it: CloseDevice drops the
  // line and the flag, and the caller gets the original exception with the port closed.
  m_isOpen = true;
  try {
    ApplyBufferSizes();
    ApplyLineSettings();
    ApplyTimeouts();
  } catch (...) {
    CloseDevice();
    throw;
  }
}

void TComPort::Close() {
  if (!m_isOpen) {
    return;
  }
  AbortPending();
  CloseDevice();
}

// Also runs while Open handles an exception and from the destructor, hence noexcept. Calling it
// with no line does no harm.
void TComPort::CloseDevice() noexcept {
  m_line.reset();
  m_isOpen = false;
  m_pending.clear();
}

void TComPort::Reopen() {
  Close();
  Open();
}

// A closed port has no line to ask, so its errors carry the code alone.
void TComPort::Raise(std::string_view text, int code) const {
  RaiseComError(text, code, m_line ? m_line->Detail(code) : std::string{});
}

void TComPort::ApplyLineSettings() {
  m_line->ApplySettings(*this);
}

// The system sizes a line's queues itself.
void TComPort::ApplyBufferSizes() {}

// Transfers measure their own time (the kernel has no per-transfer deadlines), so the
// values take effect with the next transfer.
void TComPort::ApplyTimeouts() {}

// Port 0 gives "COM1" and 19 gives "COM20"; -1 and 20 give an empty name.
std::string TComPort::DeviceName() const {
  if (m_port < 0 || m_port >= kMaxPorts) {
    return {};
  }
  return "COM" + std::to_string(m_port + 1);
}

std::string TComPort::DevicePath() const {
  if (!m_explicitDevice.empty()) {
    return m_explicitDevice;
  }
  if (DeviceName().empty()) {
    return {};
  }
  return ComPortNames().DeviceOf(m_port + 1).value_or("");
}

// Setters: store a changed value, and on an open port re-apply its group.

template <typename T> void TComPort::Change(T& field, T value, void (TComPort::*apply)()) {
  // An equal value ends here, so setting the same port again neither reopens it nor drops its
  // pending transfers.
  if (field == value) {
    return;
  }
  // Stored before the apply step runs, because that step reads its values back from the port's
  // fields.
  field = std::move(value);
  if (m_isOpen && apply != nullptr) {
    (this->*apply)();
  }
}

void TComPort::SetBaudRate(TBaudRate value) {
  Change(m_baudRate, value, &TComPort::ApplyLineSettings);
}
// With an explicit device set, a new number still reopens an open port, but on that same device.
void TComPort::SetPort(int value) {
  Change(m_port, value, &TComPort::Reopen);
}
void TComPort::SetDevicePath(std::string value) {
  Change(m_explicitDevice, std::move(value), &TComPort::Reopen);
}
void TComPort::SetStopBits(TStopBits value) {
  Change(m_stopBits, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetDataBits(TDataBits value) {
  Change(m_dataBits, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetDiscardNull(bool value) {
  Change(m_discardNull, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetEventChar(std::uint8_t value) {
  Change(m_eventChar, value, &TComPort::ApplyLineSettings);
}
void TComPort::SetWriteBufSize(std::uint32_t value) {
  Change(m_writeBufSize, value, &TComPort::ApplyBufferSizes);
}
void TComPort::SetReadBufSize(std::uint32_t value) {
  Change(m_readBufSize, value, &TComPort::ApplyBufferSizes);
}

void TParity::SetBits(TParityBits value) {
  m_port.Change(m_bits, value, &TComPort::ApplyLineSettings);
}
void TParity::SetCheck(bool value) {
  m_port.Change(m_check, value, &TComPort::ApplyLineSettings);
}
void TParity::SetReplace(bool value) {
  m_port.Change(m_replace, value, &TComPort::ApplyLineSettings);
}
void TParity::SetReplaceChar(std::uint8_t value) {
  m_port.Change(m_replaceChar, value, &TComPort::ApplyLineSettings);
}

void TFlowControl::SetOutCtsFlow(bool value) {
  m_port.Change(m_outCtsFlow, value, &TComPort::ApplyLineSettings);
}
void TFlowControl::SetOutDsrFlow(bool value) {
  m_port.Change(m_outDsrFlow, value, &TComPort::ApplyLineSettings);
}
void TFlowControl::SetControlDtr(TDtrFlowControl value) {
  m_port.Change(m_controlDtr, value, &TComPort::ApplyLineSettings);
}
void TFlowControl::SetControlRts(TRtsFlowControl value) {
  m_port.Change(m_controlRts, value, &TComPort::ApplyLineSettings);
}
void TFlowControl::SetXonXoffOut(bool value) {
  m_port.Change(m_xonXoffOut, value, &TComPort::ApplyLineSettings);
}
void TFlowControl::SetXonXoffIn(bool value) {
  m_port.Change(m_xonXoffIn, value, &TComPort::ApplyLineSettings);
}

// A started transfer keeps the total limit worked out at its start; the read interval is looked up
// afresh whenever a pending read is advanced.
void TComTimeouts::SetReadInterval(std::int32_t value) {
  m_port.Change(m_readInterval, value, &TComPort::ApplyTimeouts);
}
void TComTimeouts::SetReadTotalMultiplier(std::int32_t value) {
  m_port.Change(m_readTotalMultiplier, value, &TComPort::ApplyTimeouts);
}
void TComTimeouts::SetReadTotalConstant(std::int32_t value) {
  m_port.Change(m_readTotalConstant, value, &TComPort::ApplyTimeouts);
}
void TComTimeouts::SetWriteTotalMultiplier(std::int32_t value) {
  m_port.Change(m_writeTotalMultiplier, value, &TComPort::ApplyTimeouts);
}
void TComTimeouts::SetWriteTotalConstant(std::int32_t value) {
  m_port.Change(m_writeTotalConstant, value, &TComPort::ApplyTimeouts);
}

// False for a closed port, whatever became of its last line.
bool TComPort::LineGone() const {
  return m_isOpen && m_line != nullptr && m_line->Gone();
}

} // namespace dz
