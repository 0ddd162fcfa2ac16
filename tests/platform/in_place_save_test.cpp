// Saves that rewrite a file in place, killed half-way or stopped by a full disk: the old
// bytes are on the disk before the file is touched, come back at once on a failure, and
// are found again after a kill. The saves run in real child processes, some as a user
// who may write the file but not its folder.

#include "platform/leftover_files.h"
#include "platform/replacing_file.h"

#include "support/file_bytes.h"
#include "support/private_mounts.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utime.h>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

struct Owner {
  uid_t uid;
  gid_t gid;
};

std::optional<Owner> Nobody() {
  const passwd* user = ::getpwnam("nobody");
  if (user == nullptr || ::geteuid() != 0) {
    return std::nullopt;
  }
  const group* nogroup = ::getgrnam("nogroup");
  return Owner{user->pw_uid, nogroup != nullptr ? nogroup->gr_gid : user->pw_gid};
}

// 5,570 bytes, as a real text file might hold.
std::string OldBytes() {
  std::string bytes;
  while (bytes.size() < 5570) {
    bytes += "-- " + std::to_string(bytes.size()) + " -- an old line of the file\r\n";
  }
  bytes.resize(5570);
  return bytes;
}

// The state folder of this test, set for the test's lifetime.
class StateHome {
public:
  explicit StateHome(const fs::path& folder) : m_folder(folder) {
    const char* old = std::getenv("XDG_STATE_HOME");
    m_old = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    fs::create_directories(folder);
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~StateHome() {
    if (m_old) {
      ::setenv("XDG_STATE_HOME", m_old->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;
  fs::path Ours() const { return m_folder / "dizazuz"; }

private:
  fs::path m_folder;
  std::optional<std::string> m_old;
};

// A writer in a child process: it rewrites `target` with half of `bytes`, reports on
// `ready` and waits to be killed.
pid_t StartStalledSave(const fs::path& target, const std::string& bytes,
                       const std::optional<Owner>& as, int ready) {
  const pid_t child = ::fork();
  if (child != 0) {
    return child;
  }
  const bool becameUser = !as || (::setgid(as->gid) == 0 && ::setuid(as->uid) == 0);
  ReplacingFileWriter writer;
  const char written = becameUser && writer.Open(target) &&
                               writer.Write(std::string_view(bytes).substr(0, bytes.size() / 2))
                           ? 'y'
                           : 'n';
  if (::write(ready, &written, 1) != 1) {
    ::_exit(1);
  }
  while (true) {
    ::pause();
  }
}

struct KillCase {
  const char* name;
  bool unwritableFolder; // else the file has a second name, which a new file would lose
};

class KilledInPlaceSave : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledInPlaceSave, LeavesTheOldBytesWhichTheNextOpenPutsBack) {
  const KillCase& c = GetParam();
  const std::optional<Owner> nobody = Nobody();
  if (c.unwritableFolder && !nobody) {
    GTEST_SKIP() << "needs root and a user nobody to make a folder the saver cannot write";
  }
  const test::TempDir dir;
  const StateHome state(dir.Path() / "state");
  const fs::path folder = dir.Path() / "folder";
  fs::create_directory(folder);
  const fs::path file = folder / "B.txt";
  const std::string old = OldBytes();
  test::WriteBytes(file, old);
  std::optional<Owner> saver;
  if (c.unwritableFolder) {
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0); // root's folder
    ASSERT_EQ(::chown(file.c_str(), nobody->uid, nobody->gid), 0);
    ASSERT_EQ(::chown(state.Ours().parent_path().c_str(), nobody->uid, nobody->gid), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    saver = nobody;
  } else {
    fs::create_hard_link(file, folder / "A.txt");
  }

  int pipe[2] = {-1, -1};
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  const pid_t child = StartStalledSave(file, std::string(24 * 2, 'n'), saver, pipe[1]);
  ASSERT_GT(child, 0);
  ::close(pipe[1]);
  pollfd ready{pipe[0], POLLIN, 0};
  char written = 0;
  const bool answered = ::poll(&ready, 1, 20000) == 1 && ::read(pipe[0], &written, 1) == 1;
  ::close(pipe[0]);
  const auto stop = [child] {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
  };
  if (!answered || written != 'y') {
    stop();
    FAIL() << "the save did not get under way";
  }
  EXPECT_EQ(test::ReadBytes(file), std::string(24, 'n')) << "written in place";
  EXPECT_FALSE(FindLeftoverCopy(file)) << "the copy of a save still running is its own";
  stop();
  if (c.unwritableFolder) {
    // The saver's next run is the same user again; only this user's copies are offered.
    for (const auto& entry : fs::directory_iterator(state.Ours())) {
      ASSERT_EQ(::chown(entry.path().c_str(), ::geteuid(), ::getegid()), 0);
    }
  }

  const std::optional<fs::path> copy = FindLeftoverCopy(file);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->parent_path(), c.unwritableFolder ? state.Ours() : folder);
  EXPECT_EQ(test::ReadBytes(*copy), old);
  EXPECT_EQ(RestoreLeftoverCopy(*copy, file), std::error_code{});
  EXPECT_EQ(test::ReadBytes(file), old);
  if (!c.unwritableFolder) {
    EXPECT_TRUE(fs::equivalent(file, folder / "A.txt"));
  }
  EXPECT_FALSE(fs::exists(*copy));
  EXPECT_FALSE(FindLeftoverCopy(file));
}

INSTANTIATE_TEST_SUITE_P(Situations, KilledInPlaceSave,
                         ::testing::Values(KillCase{"HardLinkedFile", false},
                                           KillCase{"UnwritableFolder", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A full disk under a folder the saver may not write to: the file is rewritten in place
// after a copy in the state folder, and the failed write puts the old bytes back.
TEST(InPlaceSave, AFullDiskInAnUnwritableFolderLeavesTheOldBytes) {
  const std::optional<Owner> nobody = Nobody();
  if (!nobody) {
    GTEST_SKIP() << "needs root and a user nobody";
  }
  const test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const StateHome state(dir.Path() / "state");
  ASSERT_EQ(::chown(state.Ours().parent_path().c_str(), nobody->uid, nobody->gid), 0);
  const fs::path folder = dir.Path() / "disk";
  fs::create_directory(folder);
  const test::SmallFileSystem disk(folder, 64 * 1024);
  if (!disk.Available()) {
    GTEST_SKIP() << "cannot mount here: " << disk.Reason();
  }
  const fs::path file = folder / "B.txt";
  const std::string old = OldBytes();
  test::WriteBytes(file, old);
  ASSERT_EQ(::chown(file.c_str(), nobody->uid, nobody->gid), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  disk.Fill(0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(nobody->gid) != 0 || ::setuid(nobody->uid) != 0) {
      ::_exit(10);
    }
    ReplacingFileWriter writer;
    const std::string content(64 * 1024, 'n');
    const bool written = writer.Open(file) && writer.Write(content) && writer.Commit();
    const bool full = writer.Error().value() == ENOSPC;
    ::_exit(written ? 11 : !full ? 12 : !writer.OldFileIntact() ? 13 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 not nobody, 11 written, 12 other error, 13 not intact";
  EXPECT_EQ(test::ReadBytes(file), old);
  EXPECT_EQ(test::FolderEntries(folder), (std::vector<std::string>{"B.txt", "filler"}));
  EXPECT_TRUE(test::FolderEntries(state.Ours()).empty()) << "the copy is gone";
}

// Only new files of this target whose saving process is gone are removed: the copy of
// old bytes is offered back instead, and other files stay.
TEST(InPlaceSave, ASaveRemovesOnlyTheNewFilesOfItsKilledPredecessors) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "texts.txt";
  test::WriteBytes(file, "old");
  const pid_t gone = ::fork();
  if (gone == 0) {
    ::_exit(0);
  }
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const std::string alive = std::to_string(::getpid());
  const std::vector<std::string> kept = {
      ".other.txt~dizazuz-new-" + dead + "-a1b2c3",  // another file's
      ".texts.txt.a1b2c3.tmp",                       // not the writer's name
      ".texts.txt~dizazuz-new-" + alive + "-a1b2c3", // a save still running
      ".texts.txt~dizazuz-old-" + dead + "-a1b2c3",  // old bytes: offered back
  };
  const std::vector<std::string> removed = {
      ".texts.txt~dizazuz-new-" + dead + "-a1b2c3",
      ".texts.txt~dizazuz-new-1-a1b2c3", // made before process 1 started: another process's
  };
  for (const auto& name : kept) {
    test::WriteBytes(dir.Path() / name, "x");
  }
  for (const auto& name : removed) {
    test::WriteBytes(dir.Path() / name, "x");
  }
  const utimbuf longAgo{86400, 86400};
  ASSERT_EQ(::utime((dir.Path() / removed[1]).c_str(), &longAgo), 0);

  ReplacingFileWriter writer;
  ASSERT_TRUE(writer.Open(file) && writer.Write("new") && writer.Commit());

  std::vector<std::string> expected = kept;
  expected.push_back("texts.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(test::FolderEntries(dir.Path()), expected);
  EXPECT_EQ(FindLeftoverCopy(file), dir.Path() / kept[3]);
}

} // namespace
} // namespace dz
