// Waiting on a descriptor.

#include "platform/fd_wait.h"

#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

namespace dz {
namespace {

// Were the wait not cut short by the waiting byte, the test would stand for a minute.
TEST(WaitForFdTest, EndsOnceInputWaitsOrTheWriterHangsUp) {
  std::array<int, 2> fds{};
  ASSERT_EQ(pipe(fds.data()), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  WaitForFd(fds[0], FdEvent::Readable, 60000);
  close(fds[1]);
  char byte = 0;
  ASSERT_EQ(read(fds[0], &byte, 1), 1);
  WaitForFd(fds[0], FdEvent::Readable, std::nullopt);
  close(fds[0]);
}

} // namespace
} // namespace dz
