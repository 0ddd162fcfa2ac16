#pragma once

// The protocol of the display family on a serial line at 1200 baud, 8 data bits, even
// parity, 1 stop bit. Every request is one frame (vek7x_frames.h); the display answers
// with ACK, or with ACK and a reply frame, which the computer acknowledges in turn.
// A reply is awaited against a 3000 ms deadline, waking with its first byte and then after
// the time its remaining bytes need on the line (never more than 100 ms between two looks
// at the input count), and followed by a 100 ms pause; all on the tick source given, so
// tests can run the waits on a clock of their own.
//
// A text frame carries the three-digit text number and both lines at the line width of
// the collection's model, its length byte counting them (44 for a 20-character model).

#include "comm/com_port.h"
#include "comm/display_port.h"
#include "comm/line_factory.h"
#include "comm/td_protocol.h"
#include "comm/vek7x_frames.h"
#include "platform/tick_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

class TVek7x : public TTdProtocol {
public:
  // Malformed identification replies answered with NAK before identification is given
  // up as for a display that does not answer.
  static constexpr int kMaxMalformedIdentifyReplies = 10;

  // The port is set up but not opened; its line comes from `lines` at every open, and
  // every notification goes to `events` (see TTdProtocol).
  TVek7x(DisplayPort port, TTdTexts& texts, UiServices& ui, const NationalStringList& catalog,
         TickSource& ticks = SystemTicks(), LineFactory lines = OpenSystemLine,
         ProtocolEvents* events = nullptr);

  // The information lines of opening and closing name the port as the user did, followed
  // by the device or URL it stands for where that is another name.
  bool OpenLink() override;
  bool CloseLink() override;
  bool CheckLink() override;

  void WriteText(int textIndex, bool& failed) override;
  void ReadText(int textIndex, bool& failed) override;
  void WriteSetup(bool& failed) override;
  void ReadSetup(bool& failed) override;
  void WriteTextParameters(bool& failed) override;
  void ReadTextParameters(bool& failed) override;
  void SetClock(const ClockTime& time, bool& failed) override;
  void ReadClock(ClockTime& time, bool& failed) override;
  bool ReadProductType(std::uint8_t& productIndex) override;

  TComPort& SerialPort() { return m_serialPort; }
  // Whether the last wait for reply bytes ran into its deadline.
  [[nodiscard]] bool TimedOut() const { return m_timedOut; }
  // The bytes the last receive returned.
  [[nodiscard]] const std::string& LastReply() const { return m_lastReply; }
  // What the display said of itself when it was last identified.
  [[nodiscard]] const std::optional<vek::DisplayIdentity>& Identity() const { return m_identity; }

private:
  void SendFrame(std::string_view frame, bool& failed);
  void SendByte(char byte);
  void WaitForBytes(int count);
  std::string ReceiveBytes(int count);
  bool ReceiveAck(bool& failed);
  bool ReceiveReply(int frameLength, std::string& frame, bool& failed);

  enum class IdentifyStep { Identified, Retry, GiveUp };
  IdentifyStep RequestIdentity(std::uint8_t& productIndex, int& missing, int& malformed);
  void ReportIdentity(std::string_view record);
  // The catalog's text of `key`, naming the port as the user did.
  [[nodiscard]] std::string OnPort(std::string_view key) const;
  // An adapter pulled out or a server gone mid-run fails deep in the line, which knows no
  // port name: the user learns which of their ports it was.
  [[nodiscard]] std::string EscapedFailure(std::string_view what) const override;
  void ReportExchangeError(std::string text, int code);
  [[nodiscard]] std::string PortLabel(std::string_view comKey, std::string_view namedKey) const;
  [[nodiscard]] int WireLineWidth() const;
  [[nodiscard]] int TextParameterCount() const;

  DisplayPort m_port;
  TComPort m_serialPort;
  TickSource& m_ticks;
  bool m_timedOut = false;
  std::string m_lastReply;
  std::optional<vek::DisplayIdentity> m_identity;
};

} // namespace dz
