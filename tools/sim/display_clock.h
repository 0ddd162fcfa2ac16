#pragma once

// The display's real-time clock: it runs with the computer's wall clock from whatever it
// was last set to, and knows how the wire writes it (eleven digits, units before tens).

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dz::sim {

struct ClockValue {
  int year = 0; // within the century, 0 to 99 (the display counts 2000 to 2099)
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int weekday = 1; // 1 = Monday to 7 = Sunday
  bool operator==(const ClockValue&) const = default;
};

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// Whether every field is within its range and the day exists in that month.
bool IsValidClock(const ClockValue& value);

// The eleven wire digits: minute, hour, day, month, year (each units first), weekday.
std::string EncodeClockRecord(const ClockValue& value);

// The value of eleven wire digits; nothing when a character is not a digit or the value
// is not a valid date and time.
std::optional<ClockValue> DecodeClockRecord(std::string_view digits);

class DisplayClock {
public:
  // Starts at the local time of `wallClock` (the system clock when empty).
  explicit DisplayClock(WallClock wallClock = {});

  ClockValue Now() const;

  // Sets the clock to `value` at second 0; an invalid value is refused and changes nothing.
  bool Set(const ClockValue& value);

private:
  std::chrono::sys_seconds LocalWallTime() const;

  WallClock m_wallClock;
  std::chrono::seconds m_offset{0}; // display time minus local wall time
  int m_weekdayShift = 0;           // display's day of week minus the calendar's
};

} // namespace dz::sim
