#pragma once

// The display family's wire format: frames STX, length, command, data, ETX with the
// length byte counting the command and data bytes, and the fields carried inside them.
// Byte strings are std::string holding raw bytes.

#include "comm/clock_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dz::vek {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;

enum class Command : std::uint8_t {
  ReadText = 0x80,
  ReadSetup = 0x81,
  ReadProductType = 0x83,
  WriteText = 0x84,
  WriteSetup = 0x85,
  ReadTextParameters = 0x86,
  WriteTextParameters = 0x87,
  ReadClock = 0x88,
  SetClock = 0x89,
};

inline constexpr std::size_t kIdentityLength = 32;
inline constexpr std::size_t kClockLength = 11;
// A frame's bytes besides its data: STX, length, command, ETX.
inline constexpr std::size_t kFrameOverhead = 4;

// STX, 1 + data length (as a byte), the command, the data, ETX.
std::string BuildFrame(Command command, std::string_view data = {});

// The length byte of a frame carrying `dataLength` data bytes.
std::uint8_t LengthByteFor(std::size_t dataLength);

// True only when `frame` is exactly length + 3 bytes of STX, `length`, `command`, data, ETX.
bool IsValidFrame(std::string_view frame, Command command, std::uint8_t length);

// The data bytes of a frame that passed IsValidFrame.
std::string_view FrameData(std::string_view frame);

// A text number as the three ASCII digits the display expects ("007").
std::string TextNumberDigits(int textIndex);

// The data of a text frame: number, then both lines, each cut or padded to `lineWidth`.
std::size_t TextDataLength(int lineWidth);

// The 11 clock digits, each two-digit field units first: minute, hour, day, month,
// year within the century, then the day of the week.
std::string EncodeClock(const ClockTime& time);
// The inverse of EncodeClock; no range check, seconds 0.
ClockTime DecodeClock(std::string_view digits);
// One field sent units first: (second - '0') * 10 + (first - '0').
int DecodeClockDigits(char first, char second);

// Replaces every invalid character among the first eight of a setup string with its
// default; returns whether anything was replaced. Positions 9 on are left as they are.
bool RepairSetup(std::string& setup);

// The fields of a display's identification record, as the information lines show them.
struct DisplayIdentity {
  std::string name;      // the model name with every space removed
  std::string docNumber; // the five characters as they are
  std::string version;   // "1.23" for the characters 1, 2, 3
  std::string docDate;   // with every space removed
};
DisplayIdentity ParseIdentity(std::string_view record);

} // namespace dz::vek
