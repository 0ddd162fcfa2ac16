#include "language/weekday_names.h"

#include "language/national_strings.h"

namespace dz {

std::string WeekdayWords(int dayOfWeek, const NationalStringList& catalog) {
  if (dayOfWeek >= 1 && dayOfWeek <= 7) {
    const std::string key = "sWeekday" + std::to_string(dayOfWeek);
    // The catalog answers a key it lacks with the key itself.
    const std::string name = catalog.Lookup(key);
    if (!name.empty() && name != key) {
      return " " + name;
    }
  }
  return catalog.Lookup("sWD") + std::to_string(dayOfWeek);
}

} // namespace dz
