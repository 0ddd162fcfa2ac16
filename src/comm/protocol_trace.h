#pragma once

// The trace of one port's conversation with a display, for a person who has to find out
// why a line fails: one line per event with the milliseconds since the port was opened,
// the direction, the bytes in hex and what they mean in the display's protocol. Bytes are
// put together into what they form (a frame, an ACK, a stray byte) whatever pieces the
// line hands them over in, so the same exchange always gives the same lines.
//
// The trace only watches: it never changes what is sent or when.

#include "common/timeout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dz {

class TraceSink;

class ProtocolTrace {
public:
  // Lines go to `file`, timed by `ticks`; a non-empty `portLabel` starts every line, for a
  // trace shared by several ports.
  ProtocolTrace(TraceSink& file, TickCounter& ticks, std::string portLabel = {});

  // The port starts opening: times count from here.
  void Opening(std::string_view port);
  void Opened();
  void OpenFailed(std::string_view why);
  void Closed();
  void Sent(std::string_view bytes);
  void Received(std::string_view bytes);
  // Anything else worth a line: a timeout, a retry, the line gone. Bytes of a frame that
  // are still waiting for the rest are shown first, as what they are so far.
  void Event(std::string_view what);

  // The meaning of one unit of bytes, as a trace line shows it. `sent` tells the
  // computer's bytes from the display's.
  [[nodiscard]] static std::string Meaning(std::string_view unit, bool sent);
  [[nodiscard]] static std::string Hex(std::string_view bytes);

private:
  // Bytes of one direction, gathered until they form a whole unit.
  struct Stream {
    std::string pending;
    bool sent = false;
  };
  void Feed(Stream& stream, std::string_view bytes);
  void FlushPending(Stream& stream);
  void Line(std::string_view direction, std::string_view text);

  TraceSink& m_file;
  TickCounter& m_ticks;
  std::string m_label;
  std::uint32_t m_origin = 0;
  Stream m_out{.pending = {}, .sent = true};
  Stream m_in{.pending = {}, .sent = false};
};

} // namespace dz
