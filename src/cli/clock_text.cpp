/*
 * Turns a clock reading into one line of text, widening the stored year first, then choosing
 * between an error line and the date with its weekday.
 */
#include "cli/clock_text.h"

#include "common/format.h"
#include "language/national_strings.h"
#include "language/weekday_names.h"

namespace dz::cli {

std::string DisplayTimeText(const ClockTime& time, const NationalStringList& catalog) {
  const long long year = FullYearOfDisplay(time.year);
  // Multiplying by 1LL gives each field the type of `year`; both formats below read the six in
  // this order.
  const std::initializer_list<FormatArg> fields{year,
                                                time.month * 1LL,
                                                time.day * 1LL,
                                                time.hour * 1LL,
                                                time.minute * 1LL,
                                                time.second * 1LL};
  if (!IsValidClockTime(time)) {
    return FormatOrRaw("Date/Time error : %.4d-%.2d-%.d %.2d:%.2d:%.2d", fields);
  }
  return FormatOrRaw("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", fields) +
         WeekdayWords(time.dayOfWeek, catalog);
}

} // namespace dz::cli
