#include "common/timeout.h"

#include "support/fake_ticks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dz {
namespace {

struct Check {
  std::uint32_t now;
  bool expired;
};

struct TimeoutCase {
  const char* name;
  std::uint32_t start;
  std::uint32_t interval;
  std::vector<Check> checks;
};

class TimeoutTest : public testing::TestWithParam<TimeoutCase> {};

TEST_P(TimeoutTest, ExpiresOnlyOnceTheCounterHasPassedTheDeadline) {
  const TimeoutCase& test = GetParam();
  test::FakeTicks ticks(test.start);
  TTimeout timeout(ticks, test.interval);
  for (const Check& check : test.checks) {
    ticks.Set(check.now);
    EXPECT_EQ(timeout.Expired(), check.expired) << "at tick " << check.now;
  }
}

constexpr std::uint32_t kTop = 0xFFFFFFFFU;

INSTANTIATE_TEST_SUITE_P(
    Deadlines, TimeoutTest,
    testing::Values(
        TimeoutCase{"Plain", 1000, 3000, {{1000, false}, {4000, false}, {4001, true}}},
        TimeoutCase{"ZeroInterval", 50, 0, {{50, false}, {51, true}}},
        // Deadline 0xFF after the wrap: high values before the wrap are not past it.
        TimeoutCase{"WrappingDeadline",
                    kTop - 0xFF,
                    0x1FF,
                    {{kTop - 1, false}, {kTop, false}, {0, false}, {0xFF, false}, {0x100, true}}},
        // A deadline just below the wrap: the first reading after the wrap is past it,
        // although its value is smaller than the deadline's.
        TimeoutCase{"DeadlineJustBelowWrap", kTop - 3000, 2990, {{kTop - 50, false}, {50, true}}},
        TimeoutCase{"DeadlineAtTop", kTop - 10, 10, {{kTop, false}, {0, true}}}),
    [](const testing::TestParamInfo<TimeoutCase>& param) { return param.param.name; });

} // namespace
} // namespace dz
