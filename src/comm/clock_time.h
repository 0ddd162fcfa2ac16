#pragma once

namespace dz {

// A reading of a display's real-time clock, or the time to set it to. The display keeps
// the year within the century and no seconds: a reading gives 0 for them, and setting
// it uses the year's last two digits and drops the second. Day of week 1 is Monday.
struct ClockTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 0;

  bool operator==(const ClockTime&) const = default;
};

// The display keeps two-digit years: up to 95 they are 2000 onwards, from 96 1900 onwards.
[[nodiscard]] int FullYearOfDisplay(int year);

// Whether a reading is a real date (its year taken as above) and time of day, seconds
// included.
[[nodiscard]] bool IsValidClockTime(const ClockTime& time);

} // namespace dz
