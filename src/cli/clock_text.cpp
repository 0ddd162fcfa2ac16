#include "cli/clock_text.h"

#include "common/format.h"
#include "language/national_strings.h"

#include <chrono>

namespace dz::cli {

namespace {

bool IsValidTime(int year, const TClockTime& time) {
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(time.month)},
                                         std::chrono::day{static_cast<unsigned>(time.day)}};
  return time.month >= 1 && time.day >= 1 && date.ok() && time.hour >= 0 && time.hour < 24 &&
         time.minute >= 0 && time.minute < 60;
}

} // namespace

std::string DisplayTimeText(const TClockTime& time) {
  const long long year = time.year + (time.year <= 95 ? 2000 : 1900);
  const std::initializer_list<FormatArg> fields{year, time.month * 1LL, time.day * 1LL, time.hour * 1LL,
                                                time.minute * 1LL, time.second * 1LL};
  if (!IsValidTime(static_cast<int>(year), time)) {
    return FormatOrRaw("Date/Time error : %.4d-%.2d-%.d %.2d:%.2d:%.2d", fields);
  }
  return FormatOrRaw("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", fields) + NationalStrings.Lookup("sWD") +
         std::to_string(time.dayOfWeek);
}

} // namespace dz::cli
