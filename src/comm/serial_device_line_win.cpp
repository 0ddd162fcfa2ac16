// The serial line on Windows: the COM device opened for overlapped I/O, so that reads and
// writes never block and the port keeps its own deadlines as it does on POSIX systems.

#include "comm/serial_device_line.h"

#include "comm/com_port.h"
#include "comm/com_port_error.h"
#include "comm/line_timing.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <thread>

#include <windows.h>

namespace dz {
namespace {

// The device names Windows keeps for COM10 and above need the device namespace.
std::wstring DeviceName(const std::string& device) {
  std::string name = device;
  if (name.rfind("\\\\.\\", 0) != 0 && (name.rfind("COM", 0) == 0 || name.rfind("com", 0) == 0)) {
    name.insert(0, "\\\\.\\");
  }
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), length);
  return wide;
}

// The errno the shared messages speak of. A COM port another program holds refuses its
// open as access denied: Windows opens them exclusively.
int ErrnoOf(DWORD error) {
  switch (error) {
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
    return EBUSY;
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
    return ENOENT;
  case ERROR_INVALID_PARAMETER:
    return EINVAL;
  default:
    return EIO;
  }
}

BYTE ParityOf(TParityBits bits) {
  switch (bits) {
  case TParityBits::prOdd:
    return ODDPARITY;
  case TParityBits::prEven:
    return EVENPARITY;
  case TParityBits::prMark:
    return MARKPARITY;
  case TParityBits::prSpace:
    return SPACEPARITY;
  case TParityBits::prNone:
    break;
  }
  return NOPARITY;
}

BYTE StopBitsOf(TStopBits bits) {
  switch (bits) {
  case TStopBits::sbOne5StopBits:
    return ONE5STOPBITS;
  case TStopBits::sbTwoStopBits:
    return TWOSTOPBITS;
  case TStopBits::sbOneStopBit:
    break;
  }
  return ONESTOPBIT;
}

void SetFlowControl(DCB& dcb, const TFlowControl& flow) {
  dcb.fOutxCtsFlow = flow.OutCtsFlow() ? TRUE : FALSE;
  dcb.fOutxDsrFlow = flow.OutDsrFlow() ? TRUE : FALSE;
  dcb.fDtrControl = static_cast<DWORD>(flow.ControlDtr()); // the same order as DTR_CONTROL_*
  dcb.fRtsControl = static_cast<DWORD>(flow.ControlRts()); // the same order as RTS_CONTROL_*
  dcb.fOutX = flow.XonXoffOut() ? TRUE : FALSE;
  dcb.fInX = flow.XonXoffIn() ? TRUE : FALSE;
}

} // namespace

struct SerialDeviceLine::Handles {
  HANDLE device = INVALID_HANDLE_VALUE;
  OVERLAPPED reading{};
  OVERLAPPED writing{};
  std::string pending; // the bytes of the write under way: the system reads them from here
  bool writeUnderway = false;

  Handles() {
    reading.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    writing.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~Handles() {
    if (device != INVALID_HANDLE_VALUE) {
      CancelIo(device);
      CloseHandle(device);
    }
    CloseHandle(reading.hEvent);
    CloseHandle(writing.hEvent);
  }
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // Whether the write under way has finished (and so `pending` may be reused).
  bool WriteDone() {
    if (!writeUnderway) {
      return true;
    }
    DWORD written = 0;
    if (GetOverlappedResult(device, &writing, &written, FALSE) != 0 ||
        GetLastError() != ERROR_IO_INCOMPLETE) {
      writeUnderway = false;
    }
    return !writeUnderway;
  }

  // The bytes received, or nothing when the device no longer answers (unplugged).
  std::optional<DWORD> InputQueue() const {
    COMSTAT status{};
    DWORD errors = 0;
    if (ClearCommError(device, &errors, &status) == 0) {
      return std::nullopt;
    }
    return status.cbInQue;
  }
};

SerialDeviceLine::SerialDeviceLine(const std::string& device, const std::string& name)
    : m_handles(std::make_unique<Handles>()) {
  // No sharing: Windows keeps every other program out of an open COM port.
  m_handles->device = CreateFileW(DeviceName(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (m_handles->device == INVALID_HANDLE_VALUE) {
    RaiseOpenError(device, name, ErrnoOf(GetLastError()));
  }
  // Reads return at once with what has arrived: the port measures its own time.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  SetCommTimeouts(m_handles->device, &timeouts);
}

SerialDeviceLine::~SerialDeviceLine() = default;

void SerialDeviceLine::ApplySettings(const TComPort& port) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (GetCommState(m_handles->device, &dcb) == 0) {
    RaiseComError(kSetStateFailed, static_cast<int>(GetLastError()));
  }
  dcb.BaudRate = BitsPerSecond(port.BaudRate());
  dcb.ByteSize = static_cast<BYTE>(static_cast<int>(port.DataBits()) + 5);
  dcb.Parity = ParityOf(port.Parity().Bits());
  dcb.StopBits = StopBitsOf(port.StopBits());
  dcb.fBinary = TRUE;
  dcb.fParity = port.Parity().Check() ? TRUE : FALSE;
  dcb.fErrorChar = port.Parity().Replace() ? TRUE : FALSE;
  dcb.ErrorChar = static_cast<char>(port.Parity().ReplaceChar());
  dcb.fNull = FALSE; // the port drops NUL bytes itself when asked
  dcb.fAbortOnError = FALSE;
  SetFlowControl(dcb, port.FlowControl());
  if (SetCommState(m_handles->device, &dcb) == 0) {
    RaiseComError(kSetStateFailed, static_cast<int>(GetLastError()));
  }
  // A device without modem lines (a pseudo-terminal under Wine) refuses these: the data
  // still flows, as on POSIX systems.
  const TFlowControl& flow = port.FlowControl();
  if (flow.ControlDtr() != TDtrFlowControl::dtrHandshake) {
    EscapeCommFunction(m_handles->device,
                       flow.ControlDtr() == TDtrFlowControl::dtrEnable ? SETDTR : CLRDTR);
  }
  if (flow.ControlRts() == TRtsFlowControl::rtsEnable ||
      flow.ControlRts() == TRtsFlowControl::rtsDisable) {
    EscapeCommFunction(m_handles->device,
                       flow.ControlRts() == TRtsFlowControl::rtsEnable ? SETRTS : CLRRTS);
  }
}

ssize_t SerialDeviceLine::ReadSome(char* dest, std::size_t size) {
  const std::optional<DWORD> waiting = m_handles->InputQueue();
  if (!waiting) {
    errno = EIO;
    return -1;
  }
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>({size, *waiting, INT_MAX}));
  if (wanted == 0) {
    errno = EAGAIN;
    return -1;
  }
  DWORD got = 0;
  ResetEvent(m_handles->reading.hEvent);
  if (ReadFile(m_handles->device, dest, wanted, &got, &m_handles->reading) == 0) {
    if (GetLastError() != ERROR_IO_PENDING ||
        GetOverlappedResult(m_handles->device, &m_handles->reading, &got, TRUE) == 0) {
      errno = ErrnoOf(GetLastError());
      return -1;
    }
  }
  if (got == 0) {
    errno = EAGAIN; // 0 would say the line has gone
    return -1;
  }
  return static_cast<ssize_t>(got);
}

ssize_t SerialDeviceLine::WriteSome(const char* data, std::size_t size) {
  if (!m_handles->WriteDone()) {
    errno = EAGAIN;
    return -1;
  }
  m_handles->pending.assign(data, std::min<std::size_t>(size, INT_MAX));
  ResetEvent(m_handles->writing.hEvent);
  const auto count = static_cast<DWORD>(m_handles->pending.size());
  if (WriteFile(m_handles->device, m_handles->pending.data(), count, nullptr,
                &m_handles->writing) == 0 &&
      GetLastError() != ERROR_IO_PENDING) {
    errno = ErrnoOf(GetLastError());
    return -1;
  }
  m_handles->writeUnderway = true;
  return static_cast<ssize_t>(count);
}

int SerialDeviceLine::InputWaiting() {
  const std::optional<DWORD> waiting = m_handles->InputQueue();
  if (!waiting) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(std::min<DWORD>(*waiting, INT_MAX));
}

int SerialDeviceLine::OutputQueued() {
  if (m_handles->WriteDone()) {
    return 0;
  }
  COMSTAT status{};
  DWORD errors = 0;
  ClearCommError(m_handles->device, &errors, &status);
  // A write under way whose bytes the driver does not count yet still holds them all.
  return static_cast<int>(std::max<DWORD>(status.cbOutQue, 1));
}

void SerialDeviceLine::DiscardInput() {
  PurgeComm(m_handles->device, PURGE_RXCLEAR);
}

bool SerialDeviceLine::Gone() {
  return !m_handles->InputQueue();
}

// The driver signals no arrival that works alike on every device (a pseudo-terminal
// under Wine among them), so the wait looks at the input queue in short steps.
void SerialDeviceLine::WaitReadable(std::optional<std::uint32_t> ms) {
  constexpr std::uint32_t kStepMs = 2;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    const std::optional<DWORD> waiting = m_handles->InputQueue();
    if (!waiting || *waiting > 0) {
      return;
    }
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (ms && elapsed >= *ms) {
      return;
    }
    const std::uint32_t step =
        ms ? static_cast<std::uint32_t>(std::min<ULONGLONG>(kStepMs, *ms - elapsed)) : kStepMs;
    std::this_thread::sleep_for(std::chrono::milliseconds(step));
  }
}

void SerialDeviceLine::WaitWritable(std::optional<std::uint32_t> ms) {
  if (!m_handles->WriteDone()) {
    WaitForSingleObject(m_handles->writing.hEvent, ms ? *ms : INFINITE);
  }
}

} // namespace dz
