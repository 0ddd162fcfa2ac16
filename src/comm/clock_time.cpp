/*
 * Expands a display's two-digit year and checks a reading against the calendar and the clock.
 */
#include "comm/clock_time.h"

#include <chrono>

namespace dz {

int FullYearOfDisplay(int year) {
  // 95 gives 2095, while 96 gives 1996.
  return year <= 95 ? year + 2000 : year + 1900;
}

bool IsValidClockTime(const ClockTime& time) {
  // Tested before the casts below, where a negative number would wrap to a large unsigned one.
  if (time.month < 1 || time.day < 1) {
    return false;
  }
  const std::chrono::year_month_day date{std::chrono::year{FullYearOfDisplay(time.year)},
                                         std::chrono::month{static_cast<unsigned>(time.month)},
                                         std::chrono::day{static_cast<unsigned>(time.day)}};
  return date.ok() && time.hour >= 0 && time.hour < 24 && time.minute >= 0 && time.minute < 60 &&
         time.second >= 0 && time.second < 60;
}

} // namespace dz
