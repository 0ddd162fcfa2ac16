#pragma once

// A display clock reading as people read it.

#include "comm/clock_time.h"

#include <string>

namespace dz {
class NationalStringList;
} // namespace dz

namespace dz::cli {

// "2024-03-03 14:07:00 Sunday", the day named in the catalog's language. The
// display keeps two year digits: up to 95 they are 2000 and on, from 96 the 1900s. A
// reading that is no date or time gives the "Date/Time error" line with its numbers.
std::string DisplayTimeText(const ClockTime& time, const NationalStringList& catalog);

} // namespace dz::cli
