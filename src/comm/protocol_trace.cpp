/*
 * Turns the bytes of both directions and the port's events into timed text lines for a TraceSink.
 * Sent and Received pass their bytes to Feed, which gathers them per direction until a whole frame
 * or single byte stands there, then words it through Hex and Meaning and writes it through Line.
 * Incomplete frames wait in their stream until more bytes come, or until Event or Closed flushes
 * them, so that they appear ahead of the event that cut them off.
 */
#include "comm/protocol_trace.h"

#include "comm/trace_file.h"
#include "comm/vek7x_frames.h"

#include <array>
#include <cctype>

namespace dz {

namespace {

constexpr std::string_view kSentMark = "->";
constexpr std::string_view kReceivedMark = "<-";
constexpr std::string_view kEventMark = "--";
// A frame is STX, its length byte, and that many bytes plus ETX more.
constexpr std::size_t kFrameExtra = 3;

// The codes 0x80 to 0x89 index the table, so 0x84 gives entry 4, "write text". Others give an
// empty view, which FrameMeaning words as an unknown command.
std::string_view CommandName(std::uint8_t code) {
  constexpr std::array<std::string_view, 10> kNames{"read text",
                                                    "read setup",
                                                    "0x82",
                                                    "read product type",
                                                    "write text",
                                                    "write setup",
                                                    "read text parameters",
                                                    "write text parameters",
                                                    "read clock",
                                                    "set clock"};
  return code >= 0x80 && code <= 0x89 ? kNames.at(code - 0x80) : std::string_view{};
}

std::string HexByte(std::uint8_t byte) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  return {kDigits[byte >> 4U], kDigits[byte & 0x0FU]};
}

// The text number at the start of a text command's data, when it is three digits.
std::string TextNumber(std::string_view data) {
  if (data.size() < 3 || !std::isdigit(static_cast<unsigned char>(data[0])) ||
      !std::isdigit(static_cast<unsigned char>(data[1])) ||
      !std::isdigit(static_cast<unsigned char>(data[2]))) {
    return {};
  }
  // The leading space lets the caller append the result directly; the trip through stoi drops
  // leading zeros, so "007" becomes " 7".
  std::string number{" "};
  number += std::to_string(std::stoi(std::string{data.substr(0, 3)}));
  return number;
}

// Needs at least two bytes, which Meaning checks before calling. The length goes through an
// unsigned type so that values from 0x80 up do not turn negative.
std::string FrameMeaning(std::string_view frame, bool sent) {
  const auto length = static_cast<std::uint8_t>(frame[1]);
  std::string text = sent ? "frame: STX, length " : "reply frame: STX, length ";
  text += std::to_string(length);
  // A length byte of 0 gives a three-byte frame, STX, length and ETX, so frame[2] would be no
  // command.
  if (frame.size() < 4) {
    return text + ", no command";
  }
  const auto code = static_cast<std::uint8_t>(frame[2]);
  const std::string_view name = CommandName(code);
  text += ", ";
  text += name.empty() ? std::string_view{"unknown command"} : name;
  text += " (0x";
  text += HexByte(code);
  text += ")";
  if (code == 0x80 || code == 0x84) {
    // The data lies between the three leading bytes and the last one: a seven-byte frame has three
    // bytes of it, a four-byte frame none.
    text += TextNumber(frame.substr(3, frame.size() - 4));
  }
  if (frame.back() == vek::kEtx) {
    return text + ", ETX";
  }
  return text + ", no ETX at its end";
}

} // namespace

ProtocolTrace::ProtocolTrace(TraceSink& file, TickCounter& ticks, std::string portLabel)
    : m_file(file), m_ticks(ticks), m_label(std::move(portLabel)), m_origin(ticks.Now()) {}

std::string ProtocolTrace::Hex(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    if (!text.empty()) {
      text += ' ';
    }
    text += HexByte(static_cast<std::uint8_t>(byte));
  }
  return text;
}

std::string ProtocolTrace::Meaning(std::string_view unit, bool sent) {
  // A lone STX has no length byte to read and falls through to the switch.
  if (unit.size() > 1 && unit.front() == vek::kStx) {
    return FrameMeaning(unit, sent);
  }
  if (unit.size() == 1) {
    switch (unit.front()) {
    case vek::kAck:
      return sent ? "ACK: the reply is taken" : "ACK: the request is taken";
    case vek::kNak:
      return sent ? "NAK: the reply is refused" : "NAK: the request is refused";
    case vek::kEtx:
      return sent ? "ETX alone (the identify retry sequence)" : "stray byte (ETX)";
    case vek::kStx:
      return "STX of a frame cut short";
    default:
      break;
    }
  }
  // Feed and FlushPending hand in whole frames or single bytes, so the wording for several bytes
  // serves direct callers of Meaning.
  return unit.size() == 1 ? "stray byte" : "bytes outside any frame";
}

void ProtocolTrace::Line(std::string_view direction, std::string_view text) {
  std::string line;
  if (!m_label.empty()) {
    line = m_label + "  ";
  }
  // The 32-bit unsigned difference stays right when the counter wraps: from 0xFFFFFF00 to 0x100
  // gives 512 ms.
  const std::string ms = std::to_string(static_cast<std::uint32_t>(m_ticks.Now() - m_origin));
  // Pads to seven places so that the columns line up: "42" gets five spaces, and longer numbers
  // are not cut.
  line += std::string(ms.size() < 7 ? 7 - ms.size() : 0, ' ') + ms + " ms " +
          std::string{direction} + ' ' + std::string{text};
  m_file.Write(line);
}

void ProtocolTrace::Feed(Stream& stream, std::string_view bytes) {
  stream.pending += bytes;
  // The view is taken after the append, which may move the string's buffer.
  std::string_view rest{stream.pending};
  while (!rest.empty()) {
    std::size_t unit = 1;
    if (rest.front() == vek::kStx) {
      if (rest.size() < 2) {
        break; // the length byte is still to come
      }
      // A length byte of 5 makes a unit of 8 bytes. Inside a frame an ACK or STX value is plain
      // data, since the length alone decides where the frame ends.
      unit = static_cast<std::uint8_t>(rest[1]) + kFrameExtra;
      if (rest.size() < unit) {
        break;
      }
    }
    const std::string_view piece = rest.substr(0, unit);
    Line(stream.sent ? kSentMark : kReceivedMark, Hex(piece) + "  " + Meaning(piece, stream.sent));
    rest.remove_prefix(unit);
  }
  // `rest` points into `pending`, so it is copied to a string of its own before `pending` is
  // replaced.
  stream.pending = std::string{rest};
}

// Feed leaves bytes behind only from an STX on, so what waits here is a lone STX or the start of a
// frame whose length is known.
void ProtocolTrace::FlushPending(Stream& stream) {
  if (stream.pending.empty()) {
    return;
  }
  std::string text = Hex(stream.pending) + "  ";
  if (stream.pending.size() >= 2) {
    text += "frame cut short: " + std::to_string(stream.pending.size()) + " of " +
            std::to_string(static_cast<std::uint8_t>(stream.pending[1]) + kFrameExtra) + " bytes";
  } else {
    text += Meaning(stream.pending, stream.sent);
  }
  Line(stream.sent ? kSentMark : kReceivedMark, text);
  stream.pending.clear();
}

void ProtocolTrace::Opening(std::string_view port) {
  // The origin moves before the line is written, so the opening itself shows about 0 ms.
  m_origin = m_ticks.Now();
  Line(kEventMark, "opening " + std::string{port});
}

void ProtocolTrace::Opened() {
  Line(kEventMark, "opened");
}

void ProtocolTrace::OpenFailed(std::string_view why) {
  Line(kEventMark, "not opened: " + std::string{why});
}

void ProtocolTrace::Closed() {
  FlushPending(m_out);
  FlushPending(m_in);
  Line(kEventMark, "closed");
}

void ProtocolTrace::Sent(std::string_view bytes) {
  Feed(m_out, bytes);
}

void ProtocolTrace::Received(std::string_view bytes) {
  Feed(m_in, bytes);
}

void ProtocolTrace::Event(std::string_view what) {
  // The sent remainder is written before the received one, whichever came first on the line.
  FlushPending(m_out);
  FlushPending(m_in);
  Line(kEventMark, what);
}

} // namespace dz
