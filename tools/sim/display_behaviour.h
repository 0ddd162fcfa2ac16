#pragma once

// The display's behaviour, free of any I/O: it takes what arrives on the line and says
// what to send back. It answers every command the editor uses, keeps its memory across
// commands, and misbehaves on request so that the editor's error paths can be tried.

#include "sim/display_clock.h"
#include "sim/display_memory.h"
#include "sim/frame_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dz::sim {

// Command codes, the third byte of every frame.
namespace command {
inline constexpr std::uint8_t kReadText = 0x80;
inline constexpr std::uint8_t kReadSetup = 0x81;
inline constexpr std::uint8_t kReadProductType = 0x83;
inline constexpr std::uint8_t kWriteText = 0x84;
inline constexpr std::uint8_t kWriteSetup = 0x85;
inline constexpr std::uint8_t kReadTextParameters = 0x86;
inline constexpr std::uint8_t kWriteTextParameters = 0x87;
inline constexpr std::uint8_t kReadClock = 0x88;
inline constexpr std::uint8_t kSetClock = 0x89;
} // namespace command

// Whether `code` is one of the commands above.
bool IsDisplayCommand(int code);

// Ways to misbehave; each can be changed while the display runs.
struct Faults {
  bool silent = false;                      // take every byte, answer nothing
  std::optional<std::uint8_t> nakCommand{}; // refuse every frame of this command with NAK
  std::optional<int> nakText{};             // refuse writing and reading this text with NAK
  bool wrongTextNumber = false;             // text replies carry the number after the one asked
  int badIdentifyReplies = 0;               // this many identify replies come malformed
  std::optional<int> dropAfterTexts{};      // after this many texts, the next text command
                                            // closes the line instead of being answered
  bool strayByte = false;                   // a byte of noise waits on the line from the start
};

// What the display has seen, for tests that check what the computer sent.
struct LineLog {
  static constexpr std::size_t kMaxCommands = 4096; // the oldest entries go first

  std::vector<std::uint8_t> commands; // command codes of the well-formed frames, in order
  int acks = 0;                       // ACK bytes outside frames
  int naks = 0;                       // NAK bytes outside frames
  int malformedFrames = 0;
};

struct DisplayState {
  explicit DisplayState(DisplayMemory initialMemory, WallClock wallClock = {})
      : memory(std::move(initialMemory)), identity(Identity::Of(memory.model)),
        clock(std::move(wallClock)) {}

  DisplayMemory memory;
  Identity identity;
  DisplayClock clock;
  Faults faults;
  LineLog log;
  int textsTransferred = 0; // text writes and reads answered, counted for dropAfterTexts
};

struct Answer {
  std::string bytes;     // to send, in order; empty for no answer
  bool dropLine = false; // close the line instead
};

// What the display does with one piece of input; updates `state`.
Answer Respond(DisplayState& state, const LineInput& input);

} // namespace dz::sim
