/*
 * Follows two pipe descriptors through reset, move, release and close, and asks the kernel after
 * each step which numbers are still open.
 */
#include "platform/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace dz {
namespace {

// F_GETFD changes nothing and fails on a closed number. A number taken again by a later open would
// count as open, so ask before opening anything else.
bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

struct Pipe {
  Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
  int fds[2]{-1, -1};
};

TEST(UniqueFd, ClosesWhatItHoldsOnEveryHandOver) {
  Pipe pipe;
  const int first = pipe.fds[0];
  const int second = pipe.fds[1];
  {
    UniqueFd owner{first};
    owner.Reset(second); // the first goes, the second is held
    EXPECT_FALSE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));
    UniqueFd moved = std::move(owner);
    EXPECT_FALSE(owner.Valid());
    EXPECT_EQ(moved.Get(), second);
  }
  EXPECT_FALSE(IsOpen(second)) << "the last owner closes it";
}

TEST(UniqueFd, ReleaseHandsTheDescriptorOnWithoutClosingIt) {
  Pipe pipe;
  int released = -1;
  {
    UniqueFd owner{pipe.fds[0]};
    released = owner.Release();
    EXPECT_FALSE(owner.Valid());
  }
  EXPECT_TRUE(IsOpen(released));
  EXPECT_TRUE(UniqueFd{released}.Close());
  UniqueFd{pipe.fds[1]}.Reset();
}

} // namespace
} // namespace dz
