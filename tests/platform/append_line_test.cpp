// Lines appended to one file by several processes at once stay whole: the transfer record
// of runs on one machine at the same time.

#include "platform/append_line.h"
#include "platform/file_sha256.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <set>
#include <string>

namespace dz {
namespace {

namespace fs = std::filesystem;

// A line that tells its writer and number, padded to `length` with the writer's letter,
// so a line mixed with another's shows as a wrong length or a foreign letter.
std::string Line(char writer, int number, std::size_t length) {
  std::string line = std::string(1, writer) + std::to_string(number) + ':';
  line.resize(length, writer);
  return line;
}

TEST(AppendLine, TwoProcessesAtOnceLeaveOnlyWholeLines) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "record.jsonl";
  constexpr int kLines = 200;
  // Short lines and lines far beyond PIPE_BUF, which a write may split without the lock.
  const auto length = [](int number) -> std::size_t { return number % 3 == 0 ? 70000 : 90; };
  std::vector<pid_t> children;
  for (const char writer : {'a', 'b'}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int number = 0; number < kLines; ++number) {
        if (!AppendLine(file, Line(writer, number, length(number))).empty()) {
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::ifstream in{file};
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty());
    const char writer = line[0];
    const int number = std::stoi(line.substr(1));
    ASSERT_EQ(line, Line(writer, number, length(number))) << "a line was mixed with another";
    seen.insert(line.substr(0, line.find(':')));
  }
  EXPECT_EQ(seen.size(), 2U * kLines);
}

// A disk that fills in the middle of a line: the file size limit lets the first bytes of
// the line through and refuses the rest, as a full disk does, for root too. The half line
// must not stay, or the next run's line is glued onto it.
TEST(AppendLine, ALineCutShortByAFullDiskIsTakenBack) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "record.jsonl";
  ASSERT_EQ(AppendLine(file, "{\"run\":1}"), "");
  const std::string before = test::ReadBytes(file);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{.rlim_cur = static_cast<rlim_t>(before.size() + 10),
                       .rlim_max = static_cast<rlim_t>(before.size() + 10)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      ::_exit(2);
    }
    const std::string failure = AppendLine(file, std::string(4000, 'x'));
    ::_exit(failure.find(file.string()) != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the failure is reported and names the file";
  EXPECT_EQ(test::ReadBytes(file), before) << "no part of the cut line stays";
  ASSERT_EQ(AppendLine(file, "{\"run\":3}"), "");
  EXPECT_EQ(test::ReadBytes(file), before + "{\"run\":3}\n");
}

TEST(AppendLine, AFolderThatIsNotThereIsNamed) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "missing" / "record.jsonl";
  const std::string failure = AppendLine(file, "{}");
  EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
  EXPECT_FALSE(fs::exists(file));
}

TEST(FileSha256, KnownDigestsAndAMissingFile) {
  const test::TempDir dir;
  const fs::path abc = dir.Path() / "abc";
  const fs::path empty = dir.Path() / "empty";
  test::WriteBytes(abc, "abc");
  test::WriteBytes(empty, "");
  EXPECT_EQ(FileSha256(abc), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(FileSha256(empty), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(FileSha256(dir.Path() / "none"), std::nullopt);
}

} // namespace
} // namespace dz
