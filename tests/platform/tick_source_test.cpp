// The system clock's sleeps.

#include "platform/tick_source.h"

#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

namespace dz {
namespace {

// Were the sleep not cut short by the waiting byte, the test would stand for a minute.
TEST(SystemTicksTest, SleepUntilReadableEndsOnceInputWaits) {
  std::array<int, 2> fds{};
  ASSERT_EQ(pipe(fds.data()), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  SystemTicks().SleepUntilReadable(fds[0], 60000);
  close(fds[1]); // a hung-up descriptor ends it as well
  char byte = 0;
  ASSERT_EQ(read(fds[0], &byte, 1), 1);
  SystemTicks().SleepUntilReadable(fds[0], 60000);
  close(fds[0]);
}

} // namespace
} // namespace dz
