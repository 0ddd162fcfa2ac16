// The program's own files in folders others can write to: what another user plants under
// their names is never taken for them.

#include "platform/leftover_files.h"
#include "platform/own_files.h"
#include "platform/state_folder.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// A copy of the old bytes under the writer's own name, left by a process that is long gone:
// offered back when it is this user's, never when another user put it there.
TEST(OwnFiles, AnotherUsersLeftoverCopyIsNotOffered) {
  if (!test::CanActAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  }
  const test::TempDir dir;
  const fs::path shared = test::SharedFolder(dir.Path(), "shared", ::geteuid());
  const fs::path file = shared / "f.txt";
  test::WriteBytes(file, "mine");
  const fs::path planted = shared / ".f.txt~dizazuz-old-3999999-abcdef";
  ASSERT_TRUE(test::RunAsNobody({"/bin/sh", "-c", "printf planted > '" + planted.string() + "'"}));
  ASSERT_TRUE(fs::exists(planted));
  EXPECT_EQ(FindLeftoverCopy(file), std::nullopt) << "nobody's file is no copy of ours";

  const fs::path own = shared / ".f.txt~dizazuz-old-3999998-abcdef";
  test::WriteBytes(own, "old bytes");
  EXPECT_EQ(FindLeftoverCopy(file), own);
  EXPECT_NE(RestoreLeftoverCopy(planted, file), std::error_code{});
  EXPECT_EQ(test::ReadBytes(file), "mine");
}

TEST(OwnFiles, OnlyThisUsersRegularFilesOfAPlausibleSizeOpen) {
  const test::TempDir dir;
  const fs::path fifo = dir.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = dir.Path() / "link";
  fs::create_symlink("/dev/zero", link);
  const fs::path small = dir.Path() / "small";
  test::WriteBytes(small, "0123456789");
  struct Case {
    fs::path file;
    off_t limit;
    const char* why; // empty when it opens
  };
  for (const Case& c :
       {Case{fifo, 100, "a FIFO"}, Case{link, 100, "a symbolic link"},
        Case{"/dev/null", 100, "a device"}, Case{small, 9, "too large"}, Case{small, 10, ""}}) {
    std::string why;
    const auto bytes = ReadOwnFile(c.file, c.limit, &why);
    EXPECT_EQ(bytes.has_value(), std::string{c.why}.empty()) << c.file;
    EXPECT_EQ(why.rfind(c.why, 0), 0U) << c.file << ": " << why;
  }
}

// Killed, and not yet collected by its parent: the next start, right after the kill, offers
// what it left.
TEST(OwnFiles, AKilledProcessNotYetCollectedIsGone) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  EXPECT_FALSE(OwnerGone(child, std::time(nullptr)));
  ::kill(child, SIGKILL);
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  EXPECT_TRUE(OwnerGone(child, std::time(nullptr))) << "a zombie does no more work";
  ::waitpid(child, nullptr, 0);
}

TEST(OwnFiles, AnOpenStateFolderIsMadePrivateAgain) {
  const test::TempDir dir;
  const fs::path state = dir.Path() / "state";
  const char* old = std::getenv("XDG_STATE_HOME");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  fs::create_directories(state / "dizazuz");
  ASSERT_EQ(::chmod((state / "dizazuz").c_str(), 0755), 0);
  const auto made = MadeStateFolder();
  if (old != nullptr) {
    ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  ASSERT_TRUE(made);
  EXPECT_EQ(fs::status(*made).permissions() & fs::perms::all, fs::perms::owner_all);
}

} // namespace
} // namespace dz
