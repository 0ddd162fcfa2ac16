// Whether a file on disk is still what the program last saw: the bytes decide, whatever
// happened to its inode and time.

#include "platform/file_identity.h"

#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// The action is a plain function pointer, so the lambdas in the table cannot capture anything and
// get the file's path as their argument.
struct Case {
  const char* name;
  void (*act)(const fs::path& file);
  DiskChange expected;
};

const Case kCases[] = {
    {"Untouched", [](const fs::path&) {}, DiskChange::None},
    {"SameBytesWrittenAgainAsANewFile",
     [](const fs::path& file) {
       // Removing the file first makes the write create a new one instead of rewriting the old
       // one.
       fs::remove(file);
       test::WriteBytes(file, "seen bytes");
     },
     DiskChange::None},
    {"OnlyTheTimeChanged",
     [](const fs::path& file) {
       const utimbuf times{1000, 1000};
       ::utime(file.c_str(), &times);
     },
     DiskChange::None},
    {"OtherBytesOfTheSameSizeAndTime",
     [](const fs::path& file) {
       // The times are read before the write and put back after it. Both texts are 10 bytes long,
       // so size and modification time match and only the content can give the change away.
       struct stat status {};
       ::stat(file.c_str(), &status);
       test::WriteBytes(file, "SEEN BYTES");
       const timespec times[2] = {status.st_atim, status.st_mtim};
       ::utimensat(AT_FDCWD, file.c_str(), times, 0);
     },
     DiskChange::Changed},
    {"Appended", [](const fs::path& file) { test::WriteBytes(file, "seen bytes and more"); },
     DiskChange::Changed},
    {"Removed", [](const fs::path& file) { fs::remove(file); }, DiskChange::Gone},
    {"MovedAway", [](const fs::path& file) { fs::rename(file, file.string() + ".moved"); },
     DiskChange::Gone},
    {"AFolderInItsPlace",
     [](const fs::path& file) {
       // Something still exists at the path, but it is no file, so the answer is Gone and not
       // Changed.
       fs::remove(file);
       fs::create_directory(file);
     },
     DiskChange::Gone},
};

class FileIdentityCase : public ::testing::TestWithParam<Case> {};

TEST_P(FileIdentityCase, TellsWhatBecameOfTheFile) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "doc.txt";
  test::WriteBytes(file, "seen bytes");
  // The identity has to be taken before the action runs, as it is the state that the disk is
  // compared with afterwards.
  const std::optional<FileIdentity> seen = FileIdentity::Of(file);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->size, 10);
  GetParam().act(file);
  EXPECT_EQ(CompareWithDisk(seen, file), GetParam().expected);
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Situations, FileIdentityCase, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// An empty identity means that no file was seen. A path that is still missing then agrees with it,
// while a file that has turned up since counts as changed. A folder yields no identity at all.
TEST(FileIdentity, AFileNeverSeenIsAChangeOnlyOnceItExists) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "new.txt";
  EXPECT_EQ(CompareWithDisk(std::nullopt, file), DiskChange::None);
  test::WriteBytes(file, "someone else's");
  EXPECT_EQ(CompareWithDisk(std::nullopt, file), DiskChange::Changed);
  EXPECT_FALSE(FileIdentity::Of(dir.Path()));
}

} // namespace
} // namespace dz
