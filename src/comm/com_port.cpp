#include "comm/com_port.h"

#include "comm/com_port_error.h"
#include "comm/com_port_line.h"
#include "comm/com_port_pending.h"
#include "comm/com_port_thread.h"
#include "comm/port_names.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace dz {
namespace {

constexpr std::array<TEvent, 10> kDispatchOrder{
    TEvent::evRxChar, TEvent::evTxEmpty, TEvent::evBreak, TEvent::evRing,  TEvent::evCTS,
    TEvent::evDSR,    TEvent::evRxFlag,  TEvent::evRLSD,  TEvent::evError, TEvent::evRx80Full};

std::uint32_t MaskOf(TEvents events) {
  std::uint32_t mask = 0;
  for (const TEvent event : kDispatchOrder) {
    if (events.Contains(event)) {
      mask |= EventMaskBit(event);
    }
  }
  return mask;
}

} // namespace

std::uint32_t EventMaskBit(TEvent event) {
  // In the order of TEvent: the system's communication-event constants.
  constexpr std::array<std::uint32_t, 10> kBits{0x0001, 0x0004, 0x0002, 0x0100, 0x0040,
                                                0x0008, 0x0010, 0x0080, 0x0020, 0x0400};
  return kBits.at(static_cast<std::size_t>(event));
}

TComPort::TComPort(TickSource& ticks) : m_ticks(ticks) {}

TComPort::~TComPort() {
  try {
    Close();
  } catch (...) {
    // A handler that throws must not keep the device or the thread alive.
    m_thread.reset();
    CloseDevice();
  }
}

void TComPort::Open() {
  if (m_isOpen) {
    Close();
  }
  const std::string device = DevicePath();
  const std::string name = m_explicitDevice.empty() ? DeviceName() : m_explicitDevice;
  if (device.empty()) {
    RaiseOpenError(device, name.empty() ? "port " + std::to_string(m_port + 1) : name, ENOENT);
  }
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
  m_isOpen = true;
  try {
    // Opening raised DTR and RTS; set them as the flow control asks before anything else,
    // so the device sees as short a pulse as the system allows.
    ApplyModemLines(m_fd.Get(), m_flowControl);
    ApplyBufferSizes();
    ApplyLineSettings();
    ApplyTimeouts();
    const std::uint32_t mask = MaskOf(m_events);
    m_hasThread = mask != 0;
    if (m_hasThread) {
      m_thread = std::make_unique<TComThread>(*this, m_fd.Get(), mask);
    }
  } catch (...) {
    CloseDevice();
    throw;
  }
  if (m_handlers.OnOpen) {
    m_handlers.OnOpen(*this);
  }
}

void TComPort::Close() {
  if (!m_isOpen) {
    return;
  }
  AbortPending();
  m_thread.reset();
  CloseDevice();
  if (m_handlers.OnClose) {
    m_handlers.OnClose(*this);
  }
}

void TComPort::CloseDevice() noexcept {
  if (m_fd.Valid()) {
    ioctl(m_fd.Get(), TIOCNXCL); // the flag outlives this descriptor on a terminal kept open
  }
  m_fd.Reset();
  m_isOpen = false;
  m_pending.clear();
}

void TComPort::Reopen() {
  Close();
  Open();
}

void TComPort::ApplyLineSettings() {
  termios current{};
  if (tcgetattr(m_fd.Get(), &current) != 0) {
    RaiseComError(kSetStateFailed, errno);
  }
  m_requested = LineTermios(current, *this);
  ApplyTermios(m_fd.Get(), m_requested);
  ApplyModemLines(m_fd.Get(), m_flowControl);
}

// The kernel sizes a terminal's queues itself; ReadBufSize still sets the 80 percent mark
// of evRx80Full, taken at Open.
void TComPort::ApplyBufferSizes() {}

// Transfers measure their own time (the kernel has no per-transfer deadlines), so the
// values take effect with the next transfer.
void TComPort::ApplyTimeouts() {}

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

void TComPort::SetMainThreadPoster(MainThreadPoster poster) {
  m_poster = std::move(poster);
}

void TComPort::RunHandlers(std::uint32_t occurred) noexcept {
  for (const TEvent event : kDispatchOrder) {
    if ((occurred & EventMaskBit(event)) == 0) {
      continue;
    }
    try {
      if (event == TEvent::evRxChar) {
        int waiting = 0;
        ioctl(m_fd.Get(), FIONREAD, &waiting);
        if (m_handlers.OnRxChar) {
          m_handlers.OnRxChar(*this, static_cast<std::uint32_t>(waiting));
        }
        continue;
      }
      const NotifyEvent* handler = nullptr;
      switch (event) {
      case TEvent::evTxEmpty:
        handler = &m_handlers.OnTxEmpty;
        break;
      case TEvent::evBreak:
        handler = &m_handlers.OnBreak;
        break;
      case TEvent::evRing:
        handler = &m_handlers.OnRing;
        break;
      case TEvent::evCTS:
        handler = &m_handlers.OnCTS;
        break;
      case TEvent::evDSR:
        handler = &m_handlers.OnDSR;
        break;
      case TEvent::evRxFlag:
        handler = &m_handlers.OnRxFlag;
        break;
      case TEvent::evRLSD:
        handler = &m_handlers.OnRLSD;
        break;
      case TEvent::evError:
        handler = &m_handlers.OnError;
        break;
      case TEvent::evRx80Full:
        handler = &m_handlers.OnRx80Full;
        break;
      case TEvent::evRxChar:
        break;
      }
      if (handler != nullptr && *handler) {
        (*handler)(*this);
      }
    } catch (...) {
      // A handler's failure is its own; the watch goes on with the next event.
    }
  }
}

// Setters: store a changed value, and on an open port re-apply its group.

template <typename T> void TComPort::Change(T& field, T value, void (TComPort::*apply)()) {
  if (field == value) {
    return;
  }
  field = std::move(value);
  if (m_isOpen && apply != nullptr) {
    (this->*apply)();
  }
}

void TComPort::SetBaudRate(TBaudRate value) {
  Change(m_baudRate, value, &TComPort::ApplyLineSettings);
}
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
void TComPort::SetEvents(TEvents value) {
  Change(m_events, value, nullptr);
}
void TComPort::SetWriteBufSize(std::uint32_t value) {
  Change(m_writeBufSize, value, &TComPort::ApplyBufferSizes);
}
void TComPort::SetReadBufSize(std::uint32_t value) {
  Change(m_readBufSize, value, &TComPort::ApplyBufferSizes);
}
void TComPort::SetSyncMethod(TSyncMethod value) {
  if (value == m_syncMethod) {
    return;
  }
  if (m_isOpen) {
    throw EComPort(std::string(kSyncMethodWhileOpen));
  }
  m_syncMethod = value;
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

} // namespace dz
