/*
 * Builds, checks and takes apart the byte frames exchanged with the display, and converts the
 * clock, setup and identity data they carry. A request goes through BuildFrame; a reply should
 * pass IsValidFrame before FrameData cuts out its data for the decoders. Nothing here touches the
 * line or keeps state between calls.
 */
#include "comm/vek7x_frames.h"

#include "common/strings.h"

#include <array>

namespace dz::vek {

namespace {

// STX is at offset 0 and ETX is the last byte, after the data.
constexpr std::size_t kLengthOffset = 1;
constexpr std::size_t kCommandOffset = 2;
constexpr std::size_t kDataOffset = 3;

// The double remainder yields a decimal digit for negative values too: -3 gives '7'.
char Digit(int value) {
  return static_cast<char>('0' + (value % 10 + 10) % 10);
}

// Appends a two-digit field the way the display's clock takes it: units, then tens.
void AppendUnitsFirst(std::string& digits, int value) {
  // 45 becomes "54"; anything above the tens is dropped.
  digits += Digit(value);
  digits += Digit(value / 10);
}

// The characters allowed at one position, and the one written there when another is found.
struct SetupRule {
  std::string_view valid;
  char replacement;
};

// Positions 1 to 8 of the setup string: font, light level, three fields the editor does
// not interpret, a space, acoustic feedback of keys and of texts.
constexpr std::array<SetupRule, 8> kSetupRules{{
    {"123456789:", '5'},
    {"1234", '4'},
    {"12345", '1'},
    {"EOX", 'E'},
    {"123", '1'},
    {" ", ' '},
    {" 01", '0'},
    {" 01", '0'},
}};

} // namespace

// Counts the command byte along with the data: 43 data bytes give 44. The result fits one byte
// only up to 254 data bytes.
std::uint8_t LengthByteFor(std::size_t dataLength) {
  return static_cast<std::uint8_t>(dataLength + 1);
}

std::string BuildFrame(Command command, std::string_view data) {
  std::string frame;
  frame.reserve(data.size() + kFrameOverhead);
  frame += kStx;
  frame += static_cast<char>(LengthByteFor(data.size()));
  frame += static_cast<char>(command);
  frame += data;
  frame += kEtx;
  return frame;
}

// The length byte leaves out STX, itself and ETX, hence the + 3: 44 means 47 bytes. The size is
// tested first, so the later accesses never reach past a short or empty frame.
bool IsValidFrame(std::string_view frame, Command command, std::uint8_t length) {
  return frame.size() == std::size_t{length} + 3 && frame.front() == kStx &&
         static_cast<std::uint8_t>(frame[kLengthOffset]) == length &&
         static_cast<std::uint8_t>(frame[kCommandOffset]) == static_cast<std::uint8_t>(command) &&
         frame.back() == kEtx;
}

// The result is a view into the caller's frame and must not outlive it; a frame too short to hold
// data gives an empty view.
std::string_view FrameData(std::string_view frame) {
  return frame.size() < kFrameOverhead ? std::string_view{}
                                       : frame.substr(kDataOffset, frame.size() - kFrameOverhead);
}

std::string TextNumberDigits(int textIndex) {
  return ZeroPaddedNumber(textIndex, 3);
}

std::size_t TextDataLength(int lineWidth) {
  return 3 + 2 * static_cast<std::size_t>(lineWidth > 0 ? lineWidth : 0);
}

// 05:40 on 16 December 2026 with dayOfWeek 3 becomes "04506121623".
std::string EncodeClock(const ClockTime& time) {
  std::string digits;
  digits.reserve(kClockLength);
  AppendUnitsFirst(digits, time.minute);
  AppendUnitsFirst(digits, time.hour);
  AppendUnitsFirst(digits, time.day);
  AppendUnitsFirst(digits, time.month);
  AppendUnitsFirst(digits, time.year % 100);
  digits += Digit(time.dayOfWeek);
  return digits;
}

int DecodeClockDigits(char first, char second) {
  return (second - '0') * 10 + (first - '0');
}

ClockTime DecodeClock(std::string_view digits) {
  ClockTime time;
  if (digits.size() < kClockLength) {
    return time;
  }
  time.minute = DecodeClockDigits(digits[0], digits[1]);
  time.hour = DecodeClockDigits(digits[2], digits[3]);
  time.day = DecodeClockDigits(digits[4], digits[5]);
  time.month = DecodeClockDigits(digits[6], digits[7]);
  // Only two digits of the year are sent, so 2026 comes back as 26.
  time.year = DecodeClockDigits(digits[8], digits[9]);
  time.dayOfWeek = digits[10] - '0';
  return time;
}

// Checks the leading positions against kSetupRules, so an 'A' in the first becomes '5'. Later
// characters are left alone, and a short setup is not extended.
bool RepairSetup(std::string& setup) {
  bool repaired = false;
  for (std::size_t i = 0; i < kSetupRules.size() && i < setup.size(); ++i) {
    if (kSetupRules[i].valid.find(setup[i]) == std::string_view::npos) {
      setup[i] = kSetupRules[i].replacement;
      repaired = true;
    }
  }
  return repaired;
}

DisplayIdentity ParseIdentity(std::string_view record) {
  const auto field = [record](std::size_t offset, std::size_t size) {
    // substr throws when the offset lies past the end; this test makes a short record yield empty
    // fields instead.
    return offset < record.size() ? record.substr(offset, size) : std::string_view{};
  };
  const std::string_view version = field(21, 3);
  DisplayIdentity identity;
  identity.name = RemoveSpaces(field(0, 16));
  identity.docNumber = std::string{field(16, 5)};
  if (!version.empty()) {
    identity.version.reserve(version.size() + 1);
    // Puts a point after the first character: "123" becomes "1.23".
    identity.version.append(version.substr(0, 1)).append(".").append(version.substr(1));
  }
  identity.docDate = RemoveSpaces(field(24, 8));
  return identity;
}

} // namespace dz::vek
