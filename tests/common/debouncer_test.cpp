// When a stream of changes is due: after a pause, or at the latest a while after the first
// change, on a clock the test moves by hand, across the counter's wrap too.

#include "common/debouncer.h"

#include "support/fake_ticks.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

constexpr std::uint32_t kQuiet = 2000;
constexpr std::uint32_t kLongest = 10000;

class DebouncerTest : public ::testing::TestWithParam<std::uint32_t> {
protected:
  test::FakeTicks ticks{GetParam()};
  Debouncer debouncer{ticks, kQuiet, kLongest};
};

TEST_P(DebouncerTest, NothingIsDueWithoutAChange) {
  EXPECT_FALSE(debouncer.Pending());
  EXPECT_EQ(debouncer.DueIn(), std::nullopt);
}

TEST_P(DebouncerTest, AChangeIsDueOnceTheChangesPause) {
  debouncer.Changed();
  ticks.Advance(500);
  debouncer.Changed(); // the pause starts again
  EXPECT_EQ(debouncer.DueIn(), kQuiet);
  ticks.Advance(kQuiet - 1);
  EXPECT_EQ(debouncer.DueIn(), 1u);
  ticks.Advance(1);
  EXPECT_EQ(debouncer.DueIn(), 0u);
  debouncer.Clear();
  EXPECT_EQ(debouncer.DueIn(), std::nullopt);
}

TEST_P(DebouncerTest, SteadyChangesAreDueAtTheLongestWait) {
  debouncer.Changed();
  for (std::uint32_t passed = 0; passed + 1000 < kLongest; passed += 1000) {
    ticks.Advance(1000);
    debouncer.Changed();
    EXPECT_GT(*debouncer.DueIn(), 0u) << passed;
  }
  ticks.Advance(1000);
  debouncer.Changed();
  EXPECT_EQ(debouncer.DueIn(), 0u) << "typing without a pause is kept too";
  debouncer.Clear();
  debouncer.Changed();
  EXPECT_EQ(debouncer.DueIn(), kQuiet) << "the next change starts a new wait";
}

INSTANTIATE_TEST_SUITE_P(Starts, DebouncerTest, ::testing::Values(1000u, 0xFFFFFFFFu - 3000u));

} // namespace
} // namespace dz
