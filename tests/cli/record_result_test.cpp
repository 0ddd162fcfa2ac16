// The record line a command's result gives: the file's digest only where the file holds
// what the run had.

#include "cli/result_report.h"
#include "platform/file_sha256.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dz::cli {
namespace {

namespace fs = std::filesystem;

struct DigestCase {
  const char* command;
  int exitCode;
  bool digested;
};

// A file that was already there before a read that failed is someone else's: the record
// must not vouch for it. A write or a compare names the file it sent or compared, whatever
// the outcome.
TEST(RecordResult, TheFilesDigestOnlyWhereTheRunStandsForItsBytes) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "texts.txt";
  test::WriteBytes(file, "left by an earlier run");
  const fs::path record = dir.Path() / "record.jsonl";
  for (const DigestCase c : {DigestCase{"read", 1, false}, DigestCase{"read", 0, true},
                             DigestCase{"write", 1, true}, DigestCase{"verify", 3, true}}) {
    fs::remove(record);
    PortResult result{};
    result.command = c.command;
    result.port = "COM1";
    result.file = file.string();
    result.exitCode = c.exitCode;
    ASSERT_EQ(RecordResult(record.string(), result, {}, {}, ""), "");
    const nlohmann::json json = nlohmann::json::parse(test::ReadBytes(record));
    EXPECT_EQ(json["file"], file.string());
    if (c.digested) {
      EXPECT_EQ(json["sha256"], *FileSha256(file)) << c.command << ' ' << c.exitCode;
    } else {
      EXPECT_TRUE(json["sha256"].is_null()) << c.command << ' ' << c.exitCode;
    }
  }
}

TEST(RecordResult, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  if (!test::CanActAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  }
  const test::TempDir dir;
  const fs::path shared = test::SharedFolder(dir.Path(), "shared", ::geteuid());
  const fs::path victim = dir.Path() / "victim.txt";
  test::WriteBytes(victim, "victim");
  const fs::path record = shared / "record.jsonl";
  ASSERT_TRUE(test::RunAsNobody({"/bin/ln", "-s", victim.string(), record.string()}));
  PortResult result{};
  result.command = "detect";
  result.port = "COM1";
  const std::string failure = RecordResult(record.string(), result, {}, {}, "");
  EXPECT_NE(failure.find("nobody"), std::string::npos) << failure;
  EXPECT_EQ(test::ReadBytes(victim), "victim");
}

TEST(RecordResult, TheClockRecordsWhetherItWasSet) {
  const test::TempDir dir;
  const fs::path record = dir.Path() / "record.jsonl";
  PortResult result{};
  result.command = "clock";
  result.clock = ClockTime{26, 12, 16, 5, 40, 0, 1};
  result.clockSet = true;
  result.exitCode = 0;
  ASSERT_EQ(RecordResult(record.string(), result, {}, {}, ""), "");
  const nlohmann::json json = nlohmann::json::parse(test::ReadBytes(record));
  EXPECT_EQ(json["clock"], "2026-12-16T05:40:00");
  EXPECT_EQ(json["set"], true);
  // A record the program starts is its user's alone, as every file the program makes.
  EXPECT_EQ(fs::status(record).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
} // namespace dz::cli
