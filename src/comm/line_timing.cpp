/*
 * Computes serial line times from a port's settings in whole numbers, rounding up so that a time
 * never comes out short.
 */
#include "comm/line_timing.h"

#include <array>

namespace dz {
namespace {

// In TBaudRate's order.
constexpr std::array<unsigned, 13> kBitsPerSecond{110,   300,   600,   1200,  2400,  4800,  9600,
                                                  14400, 19200, 38400, 56000, 57600, 115200};

} // namespace

unsigned BitsPerSecond(TBaudRate rate) {
  return kBitsPerSecond.at(static_cast<std::size_t>(rate));
}

unsigned ByteTimeUs(const TComPort& port) {
  const unsigned dataBits = static_cast<unsigned>(port.DataBits()) + 5;
  const unsigned parityBits = port.Parity().Bits() == TParityBits::prNone ? 0 : 1;
  // Any setting but one stop bit counts as two.
  const unsigned stopBits = port.StopBits() == TStopBits::sbOneStopBit ? 1 : 2;
  const unsigned bitsPerByte = 1 + dataBits + parityBits + stopBits;
  const unsigned rate = BitsPerSecond(port.BaudRate());
  // 10 bits at 9600 bits per second give 1041.67, so 1042 microseconds.
  return (bitsPerByte * 1000000 + rate - 1) / rate;
}

std::uint64_t LineTimeMs(const TComPort& port, std::uint64_t count) {
  // Two such bytes take 2084 microseconds, so 3 ms.
  return (count * ByteTimeUs(port) + 999) / 1000;
}

} // namespace dz
