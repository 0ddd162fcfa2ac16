// The display's two-digit years and the one check both clock texts use.

#include "comm/clock_time.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

// The century switches between 95 and 96: 95 gives 2095 but 96 gives 1996, so both sides of the
// step are checked along with the ends of the range, 0 and 99.
TEST(ClockTime, YearsUpTo95AreThisCentury) {
  EXPECT_EQ(FullYearOfDisplay(0), 2000);
  EXPECT_EQ(FullYearOfDisplay(95), 2095);
  EXPECT_EQ(FullYearOfDisplay(96), 1996);
  EXPECT_EQ(FullYearOfDisplay(99), 1999);
}

struct Validity {
  ClockTime time;
  bool valid;
};

TEST(ClockTime, ValidOnlyForARealDateAndTimeOfDay) {
  // Each false row puts one field out of range, so a failure points at a single check. Fields a
  // row leaves out keep their defaults, which must be a valid time of day or the rows for 2000 and
  // 1996 would fail. Year 97 means 1997, which has no 29 February.
  const Validity cases[] = {
      {{.year = 24, .month = 2, .day = 29, .hour = 23, .minute = 59, .second = 59}, true},
      {{.year = 0, .month = 2, .day = 29}, true},  // 2000 is a leap year
      {{.year = 96, .month = 2, .day = 29}, true}, // so is 1996
      {{.year = 97, .month = 2, .day = 29}, false},
      {{.year = 24, .month = 13, .day = 1}, false},
      {{.year = 24, .month = 0, .day = 1}, false},
      {{.year = 24, .month = 1, .day = 0}, false},
      {{.year = 24, .month = -1, .day = 1}, false},
      {{.year = 24, .month = 1, .day = 1, .hour = 24}, false},
      {{.year = 24, .month = 1, .day = 1, .hour = -1}, false},
      {{.year = 24, .month = 1, .day = 1, .minute = 60}, false},
      {{.year = 24, .month = 1, .day = 1, .second = 60}, false},
      {{.year = 24, .month = 1, .day = 1, .second = -1}, false},
  };
  for (const Validity& c : cases) {
    EXPECT_EQ(IsValidClockTime(c.time), c.valid)
        << c.time.year << '-' << c.time.month << '-' << c.time.day << ' ' << c.time.hour << ':'
        << c.time.minute << ':' << c.time.second;
  }
}

} // namespace
} // namespace dz
