#pragma once

// Cuts the byte stream from the computer into what the display acts on: whole frames
// (STX, length, command, data, ETX), frames that came out malformed, and single bytes
// outside any frame (the computer's ACK and NAK answers, its retry bytes, line noise).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz::sim {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;

struct LineInput {
  enum class Kind { Frame, Malformed, LoneByte };
  Kind kind = Kind::LoneByte;
  std::uint8_t command = 0; // Frame
  std::string data;         // Frame: the bytes between command and ETX
  std::uint8_t byte = 0;    // LoneByte
};

class FrameReader {
public:
  // Appends to `out` everything `bytes` complete. A frame whose length byte is 0 or whose
  // last byte is not ETX is reported malformed, and reading goes on after its STX, so a
  // real frame hidden behind a stray STX is still found.
  void Feed(std::string_view bytes, std::vector<LineInput>& out);

  // Gives up a frame that stopped arriving part way, again resuming after its STX.
  void Abandon(std::vector<LineInput>& out);

  // Whether part of a frame is waiting for the rest.
  bool Pending() const { return !m_buffer.empty(); }

private:
  void Process(std::vector<LineInput>& out);

  std::string m_buffer; // never longer than the longest frame, 258 bytes
};

} // namespace dz::sim
