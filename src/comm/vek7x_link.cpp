// The link layer: port set-up, opening and closing, sending frames and collecting replies.

#include "comm/vek7x.h"

#include "comm/line_timing.h"
#include "comm/port_holder.h"
#include "comm/vek7x_frames.h"
#include "common/format.h"
#include "common/quoted_input.h"
#include "common/timeout.h"

#include <algorithm>
#include <exception>

namespace dz {

namespace {

constexpr std::uint32_t kReplyDeadlineMs = 3000;
// The longest single wait between two looks at the input count.
constexpr std::uint32_t kPollIntervalMs = 100;
// After every receive: the display never gets its next request sooner than this after
// its answer.
constexpr std::uint32_t kPauseAfterReceiveMs = 100;
// Added to the time the rest of a reply needs on the line: the last byte is due exactly
// then, and a look a moment too early costs a whole further byte time.
constexpr std::uint64_t kArrivalSlackMs = 2;

} // namespace

TVek7x::TVek7x(DisplayPort port, TTdTexts& texts, UiServices& ui, const NationalStringList& catalog,
               TickSource& ticks, LineFactory lines, ProtocolEvents* events)
    : TTdProtocol(texts, ui, catalog, events), m_port(std::move(port)),
      m_serialPort(ticks, std::move(lines)), m_ticks(ticks) {
  m_serialPort.SetBaudRate(TBaudRate::br1200);
  m_serialPort.SetDataBits(TDataBits::dbEight);
  m_serialPort.SetDiscardNull(false);
  m_serialPort.Parity().SetBits(TParityBits::prEven);
  m_serialPort.Parity().SetCheck(false);
  m_serialPort.Parity().SetReplace(false);
  m_serialPort.SetPort(ComNumberOf(m_port.name).value_or(0) - 1);
  m_serialPort.SetDevicePath(m_port.target);
  m_serialPort.SetStopBits(TStopBits::sbOneStopBit);
}

// A COM name keeps the catalog's words for it; any other name is given as the user gave
// it, so a network port kept as "Hall 3" is never called COM1.
std::string TVek7x::PortLabel(std::string_view comKey, std::string_view namedKey) const {
  const std::string& device = m_serialPort.ExplicitDevice();
  if (const std::optional<int> number = ComNumberOf(m_port.name)) {
    std::string line = FormatOrRaw(Text(comKey), {static_cast<long long>(*number)});
    return device.empty() ? line : line + " (" + device + ")";
  }
  std::string line = FormatOrRaw(Text(namedKey), {m_port.name});
  return device.empty() || device == m_port.name ? line : line + " (" + device + ")";
}

bool TVek7x::OpenLink() {
  std::string reason;
  bool inUse = false;
  try {
    m_serialPort.Open();
  } catch (const EPortInUse& error) {
    reason = error.what();
    inUse = true;
  } catch (const std::exception& error) {
    reason = error.what();
  }
  if (m_serialPort.IsOpen()) {
    // A byte of noise from plugging in the adapter would otherwise offset every reply
    // count by one. Only here: between exchanges nothing is thrown away.
    m_serialPort.DiscardInput();
    DoInfo(PortLabel("sInfoOpeningComX", "sInfoOpeningPort"));
    return true;
  }
  // The port's own words say why (in use, no such device, which group grants access).
  std::string message = FormatOrRaw(Text("sNotAbleToOpenComPort"), {m_port.name});
  if (!reason.empty()) {
    message += "\r\n" + reason;
  }
  if (const std::optional<PortHolder> holder =
          inUse ? FindPortHolder(m_serialPort.DevicePath()) : std::nullopt) {
    message += "\r\n" + FormatOrRaw(Text("sPortHeldBy"), {QuotedInput(holder->program),
                                                          static_cast<long long>(holder->pid)});
  }
  ReportError(message, 17);
  return false;
}

std::string TVek7x::EscapedFailure(std::string_view what) const {
  if (m_serialPort.LineGone()) {
    return OnPort("sLineGone") + "\r\n(" + std::string{what} + ")";
  }
  return m_port.name + ": " + std::string{what};
}

std::string TVek7x::OnPort(std::string_view key) const {
  return FormatOrRaw(Text(key), {m_port.name});
}

// A display that went silent in the middle of an exchange gets the user to look at its
// power and cable; one that answered wrongly is no matter of either.
void TVek7x::ReportExchangeError(std::string text, int code) {
  if (m_timedOut) {
    text += "\r\n" + Text("sReplyBrokenHint");
  }
  ReportError(text, code);
}

bool TVek7x::CloseLink() {
  DoInfo(PortLabel("sInfoClosingComX", "sInfoClosingPort"));
  m_serialPort.Close();
  return true;
}

bool TVek7x::CheckLink() {
  if (m_serialPort.IsOpen()) {
    return true;
  }
  if (ComNumberOf(m_port.name)) {
    ReportError(
        FormatOrRaw(Text("sComXNotInstalled"), {static_cast<long long>(m_serialPort.Port())}), 7);
  } else {
    ReportError(FormatOrRaw(Text("sPortNotInstalled"), {m_port.name}), 7);
  }
  return false;
}

void TVek7x::SendFrame(std::string_view frame, bool& failed) {
  m_timedOut = false;
  m_serialPort.Write(frame, true);
  failed = false;
}

void TVek7x::SendByte(char byte) {
  bool failed = false;
  SendFrame(std::string_view{&byte, 1}, failed);
}

// Only an exact count ends the wait early: a reply longer than expected runs into the
// deadline and is treated as missing. The wait wakes with the reply's first byte and then
// sleeps as long as the rest needs on the line, so a reply costs about its wire time.
void TVek7x::WaitForBytes(int count) {
  TTimeout deadline{m_ticks, kReplyDeadlineMs};
  while (true) {
    m_timedOut = deadline.Expired();
    const int waiting = m_serialPort.BytesAvailable();
    if (m_timedOut || waiting == count) {
      if (m_timedOut) {
        DoLineEvent("timeout: " + std::to_string(waiting) + " of " + std::to_string(count) +
                    " bytes came before the deadline of " + std::to_string(kReplyDeadlineMs) +
                    " ms");
      }
      break;
    }
    if (waiting == 0) {
      m_serialPort.WaitForInput(kPollIntervalMs);
    } else if (waiting < count) {
      const std::uint64_t rest =
          LineTimeMs(m_serialPort, static_cast<unsigned>(count - waiting)) + kArrivalSlackMs;
      m_ticks.Sleep(
          static_cast<std::uint32_t>(std::clamp<std::uint64_t>(rest, 1, kPollIntervalMs)));
    } else {
      m_ticks.Sleep(kPollIntervalMs); // too many: nothing but the deadline ends this
    }
  }
  m_ticks.Sleep(kPauseAfterReceiveMs);
}

std::string TVek7x::ReceiveBytes(int count) {
  WaitForBytes(count);
  std::string bytes;
  m_serialPort.Read(bytes, count, true);
  m_lastReply = bytes;
  return bytes;
}

bool TVek7x::ReceiveAck(bool& failed) {
  const std::string reply = ReceiveBytes(1);
  failed = m_timedOut;
  return !m_timedOut && !reply.empty() && reply.front() == vek::kAck;
}

bool TVek7x::ReceiveReply(int frameLength, std::string& frame, bool& failed) {
  const std::string reply = ReceiveBytes(frameLength + 1);
  frame = reply.empty() ? std::string{} : reply.substr(1);
  failed = m_timedOut || reply.empty() || reply.front() != vek::kAck;
  return !failed;
}

} // namespace dz
