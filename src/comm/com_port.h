#pragma once

// One serial port: its line settings, opening and closing, byte transfers bounded by the
// port's timeouts, and the count of received bytes waiting. The bytes travel over a byte
// line (byte_line.h) that the port's line factory gives it at every open (line_factory.h):
// in the program a local serial device, or a port on a serial device server named
// "rfc2217://HOST:PORT" or "socket://HOST:PORT" (network_port.h); the transfers, their
// deadlines and their failures are the same for all.
//
// Setters store a new value only when it differs from the stored one; on an open port
// they then re-apply the group the value belongs to (line settings, buffer sizes,
// timeouts; a new port or device closes and reopens). A closed port only records, and
// Open applies everything.
//
// One thread drives a port at a time; nothing here is locked. Every failure raises
// EComPort with a fixed English text, for most followed by the errno value and, for a
// network port, its address and what went wrong.

#include "comm/line_factory.h"
#include "platform/tick_source.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class EComPort : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The device is there but another program holds it (EBUSY, or its lock is taken).
class EPortInUse : public EComPort {
public:
  using EComPort::EComPort;
};

enum class TBaudRate {
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200
};
enum class TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TDataBits { dbFive, dbSix, dbSeven, dbEight }; // data bits = ordinal + 5
enum class TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum class TDtrFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum class TRtsFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };

class TComPort;

class TParity {
public:
  [[nodiscard]] TParityBits Bits() const { return m_bits; }
  [[nodiscard]] bool Check() const { return m_check; }     // verify incoming parity
  [[nodiscard]] bool Replace() const { return m_replace; } // replace bytes with a parity error
  [[nodiscard]] std::uint8_t ReplaceChar() const { return m_replaceChar; }
  void SetBits(TParityBits value);
  void SetCheck(bool value);
  void SetReplace(bool value);
  void SetReplaceChar(std::uint8_t value);

private:
  friend class TComPort;
  explicit TParity(TComPort& port) : m_port(port) {}
  TComPort& m_port;
  TParityBits m_bits = TParityBits::prNone;
  bool m_check = false;
  bool m_replace = false;
  std::uint8_t m_replaceChar = 0;
};

class TFlowControl {
public:
  [[nodiscard]] bool OutCtsFlow() const { return m_outCtsFlow; }
  [[nodiscard]] bool OutDsrFlow() const { return m_outDsrFlow; }
  [[nodiscard]] TDtrFlowControl ControlDtr() const { return m_controlDtr; }
  [[nodiscard]] TRtsFlowControl ControlRts() const { return m_controlRts; }
  [[nodiscard]] bool XonXoffOut() const { return m_xonXoffOut; }
  [[nodiscard]] bool XonXoffIn() const { return m_xonXoffIn; }
  void SetOutCtsFlow(bool value);
  void SetOutDsrFlow(bool value);
  void SetControlDtr(TDtrFlowControl value);
  void SetControlRts(TRtsFlowControl value);
  void SetXonXoffOut(bool value);
  void SetXonXoffIn(bool value);

private:
  friend class TComPort;
  explicit TFlowControl(TComPort& port) : m_port(port) {}
  TComPort& m_port;
  bool m_outCtsFlow = false;
  bool m_outDsrFlow = false;
  TDtrFlowControl m_controlDtr = TDtrFlowControl::dtrDisable;
  TRtsFlowControl m_controlRts = TRtsFlowControl::rtsDisable;
  bool m_xonXoffOut = false;
  bool m_xonXoffIn = false;
};

// Milliseconds, following the classic serial timeout rules: a write may take at most
// WriteTotalMultiplier x bytes + WriteTotalConstant; ReadInterval -1 with both read
// totals 0 makes a read return at once with what is buffered; otherwise ReadInterval
// bounds the pause between two bytes and ReadTotalMultiplier x count + ReadTotalConstant
// the whole read, 0 meaning no limit. Negative values count as their 32-bit all-ones form.
class TComTimeouts {
public:
  [[nodiscard]] std::int32_t ReadInterval() const { return m_readInterval; }
  [[nodiscard]] std::int32_t ReadTotalMultiplier() const { return m_readTotalMultiplier; }
  [[nodiscard]] std::int32_t ReadTotalConstant() const { return m_readTotalConstant; }
  [[nodiscard]] std::int32_t WriteTotalMultiplier() const { return m_writeTotalMultiplier; }
  [[nodiscard]] std::int32_t WriteTotalConstant() const { return m_writeTotalConstant; }
  void SetReadInterval(std::int32_t value);
  void SetReadTotalMultiplier(std::int32_t value);
  void SetReadTotalConstant(std::int32_t value);
  void SetWriteTotalMultiplier(std::int32_t value);
  void SetWriteTotalConstant(std::int32_t value);

private:
  friend class TComPort;
  explicit TComTimeouts(TComPort& port) : m_port(port) {}
  TComPort& m_port;
  std::int32_t m_readInterval = -1;
  std::int32_t m_readTotalMultiplier = 0;
  std::int32_t m_readTotalConstant = 0;
  std::int32_t m_writeTotalMultiplier = 100;
  std::int32_t m_writeTotalConstant = 1000;
};

class ByteLine;
struct PendingOp;

class TComPort {
public:
  static constexpr int kMaxPorts = 20; // COM1 ... COM20

  explicit TComPort(TickSource& ticks = SystemTicks(), LineFactory lines = OpenSystemLine);
  ~TComPort(); // closes the port; never throws
  TComPort(const TComPort&) = delete;
  TComPort& operator=(const TComPort&) = delete;

  // Closes first when open. Raises "Unable to open com port: " or "Unable to set com
  // state: " and leaves the port closed.
  void Open();
  // Nothing when closed. Drops pending transfers and releases the line.
  void Close();
  [[nodiscard]] bool IsOpen() const { return m_isOpen; }
  // Whether the open port's line has gone: an adapter unplugged, a connection closed by
  // the server.
  [[nodiscard]] bool LineGone() const;

  // Bytes written within the write timeout, or -1 when left pending. A waited write
  // returns once the bytes have left the system's output queue, or when the timeout has
  // passed with the count the system took. Raises "Operation failed: ".
  int Write(std::string_view data, bool waitForCompletion);
  // `buffer` gets length `count` whatever arrives; the result is how many leading bytes
  // were filled, or -1 when left pending (then `buffer` must live until the operation is
  // waited for or aborted). Raises "Operation aborted: " or "Operation failed: ".
  int Read(std::string& buffer, int count, bool waitForCompletion);
  // Received bytes waiting. Raises "Unable to read com status: " (also on a hung-up line).
  int BytesAvailable();
  // Sleeps on the port's tick source for up to `maxMs`, ending early once a received byte
  // is waiting (at once when one already is).
  void WaitForInput(std::uint32_t maxMs);
  // Throws away whatever the system has received and not yet handed out. Nothing when
  // closed.
  void DiscardInput();

  // Completes the newest pending transfer and gives its count; -2 when nothing is pending.
  int WaitForPending();
  [[nodiscard]] bool HasPending() const { return !m_pending.empty(); }
  // Cancels every pending transfer. A pending transfer lives only in its record, so this
  // cannot fail ("Cannot abort operation: " is never raised here).
  void AbortPending();

  // "COM1" ... "COM20" for Port 0 ... 19, empty for any other value.
  [[nodiscard]] std::string DeviceName() const;
  // The device or network port Open uses: the one set with SetDevicePath, else the one
  // behind DeviceName (see port_names.h); empty when there is none.
  [[nodiscard]] std::string DevicePath() const;

  [[nodiscard]] TBaudRate BaudRate() const { return m_baudRate; }
  [[nodiscard]] int Port() const { return m_port; } // 0 = COM1
  [[nodiscard]] const std::string& ExplicitDevice() const { return m_explicitDevice; }
  [[nodiscard]] TStopBits StopBits() const { return m_stopBits; }
  [[nodiscard]] TDataBits DataBits() const { return m_dataBits; }
  [[nodiscard]] bool DiscardNull() const { return m_discardNull; }
  [[nodiscard]] std::uint8_t EventChar() const { return m_eventChar; }
  [[nodiscard]] std::uint32_t WriteBufSize() const { return m_writeBufSize; }
  [[nodiscard]] std::uint32_t ReadBufSize() const { return m_readBufSize; }
  TParity& Parity() { return m_parity; }
  TFlowControl& FlowControl() { return m_flowControl; }
  TComTimeouts& Timeouts() { return m_timeouts; }
  [[nodiscard]] const TParity& Parity() const { return m_parity; }
  [[nodiscard]] const TFlowControl& FlowControl() const { return m_flowControl; }
  [[nodiscard]] const TComTimeouts& Timeouts() const { return m_timeouts; }

  void SetBaudRate(TBaudRate value);
  void SetPort(int value);
  // A device path or network port name that overrides Port's COM name; empty returns to
  // the COM name.
  void SetDevicePath(std::string value);
  void SetStopBits(TStopBits value);
  void SetDataBits(TDataBits value);
  void SetDiscardNull(bool value);
  void SetEventChar(std::uint8_t value);
  void SetWriteBufSize(std::uint32_t value);
  void SetReadBufSize(std::uint32_t value);

private:
  friend class TParity;
  friend class TFlowControl;
  friend class TComTimeouts;

  template <typename T> void Change(T& field, T value, void (TComPort::*apply)());
  void ApplyLineSettings();
  void ApplyBufferSizes();
  void ApplyTimeouts();
  void Reopen();
  void CloseDevice() noexcept;
  [[noreturn]] void Raise(std::string_view text, int code) const;
  int StartTransfer(std::unique_ptr<PendingOp> op, bool waitForCompletion);
  bool Advance(PendingOp& op, bool blocking);
  bool AdvanceWrite(PendingOp& op, bool blocking);
  bool AdvanceRead(PendingOp& op, bool blocking);

  std::vector<std::unique_ptr<PendingOp>> m_pending; // newest last
  std::unique_ptr<ByteLine> m_line;
  bool m_isOpen = false;
  TBaudRate m_baudRate = TBaudRate::br9600;
  int m_port = 0;
  std::string m_explicitDevice;
  TStopBits m_stopBits = TStopBits::sbOneStopBit;
  TDataBits m_dataBits = TDataBits::dbEight;
  bool m_discardNull = false;
  std::uint8_t m_eventChar = 0;
  std::uint32_t m_writeBufSize = 1024;
  std::uint32_t m_readBufSize = 1024;
  TParity m_parity{*this};
  TComTimeouts m_timeouts{*this};
  TFlowControl m_flowControl{*this};
  TickSource& m_ticks;
  LineFactory m_lines;
};

} // namespace dz
