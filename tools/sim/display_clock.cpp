/*
 * Keeps the display's time as an offset from the computer's local time instead of a running
 * counter. Set stores the difference between the requested and the local time, and Now adds it to
 * a fresh reading, so the clock advances by itself between calls. The day of week has its own
 * shift because it may disagree with the date. The encode and decode functions translate between
 * ClockValue and the wire's digits.
 */
#include "sim/display_clock.h"

#include <ctime>

namespace dz::sim {
namespace {

using namespace std::chrono;

year_month_day DateOf(const ClockValue& value) {
  return year_month_day{year{2000 + value.year}, month{static_cast<unsigned>(value.month)},
                        day{static_cast<unsigned>(value.day)}};
}

sys_seconds TimeOf(const ClockValue& value) {
  return sys_days{DateOf(value)} + hours{value.hour} + minutes{value.minute};
}

int CalendarWeekday(sys_days date) {
  return static_cast<int>(weekday{date}.iso_encoding());
}

// Units come first: 47 is written as "74", and 5 as "50".
void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value % 10);
  out += static_cast<char>('0' + value / 10 % 10);
}

} // namespace

bool IsValidClock(const ClockValue& value) {
  // The ok() test rejects days the month lacks, leap years included: 29 February passes for year
  // 24 but not for 23.
  return value.year >= 0 && value.year <= 99 && value.month >= 1 && value.month <= 12 &&
         value.day >= 1 && DateOf(value).ok() && value.hour >= 0 && value.hour <= 23 &&
         value.minute >= 0 && value.minute <= 59 && value.weekday >= 1 && value.weekday <= 7;
}

std::string EncodeClockRecord(const ClockValue& value) {
  std::string digits;
  for (const int field : {value.minute, value.hour, value.day, value.month, value.year}) {
    AppendTwoDigits(digits, field);
  }
  digits += static_cast<char>('0' + value.weekday % 10);
  return digits;
}

std::optional<ClockValue> DecodeClockRecord(std::string_view digits) {
  if (digits.size() != 11) {
    return std::nullopt;
  }
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  const auto field = [digits](std::size_t offset) {
    return (digits[offset + 1] - '0') * 10 + (digits[offset] - '0');
  };
  // The fields are read from the back because ClockValue starts with the year and the wire with
  // the minute. "54319040422" is 13:45 on 9 April 2024, weekday 2, Tuesday.
  const ClockValue value{field(8), field(6), field(4), field(2), field(0), digits[10] - '0'};
  if (!IsValidClock(value)) {
    return std::nullopt;
  }
  return value;
}

DisplayClock::DisplayClock(WallClock wallClock) : m_wallClock(std::move(wallClock)) {
  if (!m_wallClock) {
    m_wallClock = [] { return system_clock::now(); };
  }
}

// Local time is held in a sys_seconds by adding the zone's distance from UTC, so the calendar
// arithmetic needs no time zone. The distance is looked up on every call, so a daylight saving
// change moves the display's clock too. If the conversion fails, UTC is used.
sys_seconds DisplayClock::LocalWallTime() const {
  const sys_seconds utc = floor<seconds>(m_wallClock());
  const std::time_t t = system_clock::to_time_t(utc);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) {
    return utc;
  }
  return utc + seconds{local.tm_gmtoff};
}

ClockValue DisplayClock::Now() const {
  const sys_seconds now = LocalWallTime() + m_offset;
  const sys_days date = floor<days>(now);
  const year_month_day ymd{date};
  const hh_mm_ss<seconds> time{now - date};
  ClockValue value;
  value.year = ((static_cast<int>(ymd.year()) % 100) + 100) % 100;
  value.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  value.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  value.hour = static_cast<int>(time.hours().count());
  value.minute = static_cast<int>(time.minutes().count());
  // Going to a zero-based day and back keeps the result in 1 to 7: calendar day 6 with a shift of
  // 3 gives (6 - 1 + 3) % 7 + 1 = 2.
  value.weekday = (CalendarWeekday(date) - 1 + m_weekdayShift) % 7 + 1;
  return value;
}

bool DisplayClock::Set(const ClockValue& value) {
  if (!IsValidClock(value)) {
    return false;
  }
  const sys_seconds target = TimeOf(value);
  m_offset = target - LocalWallTime();
  // The display keeps the day of week it was told, even when it does not match the date.
  m_weekdayShift = ((value.weekday - CalendarWeekday(floor<days>(target))) % 7 + 7) % 7;
  return true;
}

} // namespace dz::sim
