#pragma once

// The day of the week as a clock reading ends: its name in the catalog's language.

#include <string>

namespace dz {

class NationalStringList;

// " Wednesday" for 3 (1 = Monday to 7 = Sunday), the name being the catalog's
// "sWeekday<n>". A number outside 1 to 7, which only a faulty display sends, or a catalog
// without that name gives the catalog's "sWD" and the number as it came, so nothing the
// display sent is hidden.
std::string WeekdayWords(int dayOfWeek, const NationalStringList& catalog);

} // namespace dz
