// The transfer record's line: JSON with the keys an auditor's tools read, whatever the
// names and messages hold.

#include "comm/transfer_record.h"
#include "platform/file_sha256.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace dz {
namespace {

using namespace std::chrono_literals;

TEST(TransferRecord, OneLineOfJsonWithTheRunsFacts) {
  // The empty clock and the device's last byte, 0xff, are deliberate: the first must leave its key
  // out, the second can never occur in UTF-8.
  const TransferRecord record{
      .start = std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 16} + 5h +
               40min + 1s + 250ms,
      .duration = 12.3456s,
      .command = "write",
      .port = "COM3",
      .device = "/dev/ttyUSB2\xff",
      .model = "VEK-72",
      .file = "texts.txt",
      .sha256 = std::string(64, 'a'),
      .texts = 17,
      .clock = {},
      .clockSet = false,
      .result = "failed",
      .message = "The serial port could not be opened.",
      .reason = {},
      .display = {},
      .before = {},
      .after = {},
      .user = {},
      .host = {},
      .version = {},
      .written = {},
      .differences = {}};

  const std::string line = TransferRecordLine(record);
  // The line comes without a break of its own; one inside it would split the record in two for
  // tools that read line by line.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(line);
  EXPECT_EQ(json["time"], "2026-12-16T05:40:01.250Z");
  // 12.3456 s is rounded to milliseconds; cutting it off would give 12.345.
  EXPECT_DOUBLE_EQ(json["seconds"].get<double>(), 12.346);
  EXPECT_EQ(json["command"], "write");
  EXPECT_EQ(json["port"], "COM3");
  // EF BF BD is U+FFFD, the replacement character. Left as it was, the raw byte would make the
  // parse above throw.
  EXPECT_EQ(json["device"], "/dev/ttyUSB2\xEF\xBF\xBD") << "a byte that is no UTF-8 is replaced";
  EXPECT_EQ(json["model"], "VEK-72");
  EXPECT_EQ(json["file"], "texts.txt");
  EXPECT_EQ(json["sha256"], std::string(64, 'a'));
  EXPECT_EQ(json["texts"], 17);
  EXPECT_FALSE(json.contains("clock"));
  EXPECT_EQ(json["result"], "failed");
  EXPECT_EQ(json["message"], "The serial port could not be opened.");
}

// The clock's line says whether it was set or only read; a file without a digest (one the
// run did not write) has a null digest rather than an empty or a foreign one.
TEST(TransferRecord, TheClockSaysWhetherItWasSetAndAFileMayHaveNoDigest) {
  // A record without a file: neither "file" nor a digest belongs in its line, while "set" has to
  // be written even when it is false.
  TransferRecord clock{};
  clock.command = "clock";
  clock.clock = "2026-12-16T05:40:01";
  for (const bool set : {false, true}) {
    clock.clockSet = set;
    const nlohmann::json json = nlohmann::json::parse(TransferRecordLine(clock));
    EXPECT_EQ(json["clock"], "2026-12-16T05:40:01");
    EXPECT_EQ(json["set"], set);
    EXPECT_FALSE(json.contains("file"));
  }
  // A read that failed wrote no file, so it has a name to report but nothing to take a digest of.
  TransferRecord read{};
  read.command = "read";
  read.file = "saved.txt";
  read.result = "failed";
  const nlohmann::json json = nlohmann::json::parse(TransferRecordLine(read));
  EXPECT_EQ(json["file"], "saved.txt");
  // Asserted first, because operator[] on a const json object must not be asked for a key it
  // lacks.
  ASSERT_TRUE(json.contains("sha256"));
  EXPECT_TRUE(json["sha256"].is_null());
  EXPECT_FALSE(json.contains("set"));
}

// The lines of `text`, each with its line break.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  // Takes text that is empty or ends in a line break, since each step continues behind the break
  // it found: "a\nb\n" gives "a\n" and "b\n".
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

// The reverse of LinesOf. It adds no breaks, as each line brings its own.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
  }
  return text;
}

// Each line links to the one before by its SHA-256 and counts on; who ran it, where and
// with which version come in by themselves, and a reason when there is one.
TEST(TransferRecordChain, EachLineLinksToTheOneBeforeAndSaysWhoAndWhere) {
  const test::TempDir dir;
  const auto file = dir.Path() / "record.jsonl";
  // A line without a link, as the file's start. The first appended record must link to it all the
  // same.
  test::WriteBytes(file, "{\"time\": \"from before the chain\"}\n");
  TransferRecord record{};
  record.command = "write";
  // The empty reason must leave the key out. The last one holds quotes and a line break, which
  // have to be escaped or the file would have more than four lines.
  for (const char* reason : {"", "new recipe for line 3", "\"quoted\"\nand broken"}) {
    record.reason = reason;
    ASSERT_EQ(AppendTransferRecord(file, record), "");
  }
  const std::vector<std::string> lines = LinesOf(test::ReadBytes(file));
  ASSERT_EQ(lines.size(), 4U);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const nlohmann::json json = nlohmann::json::parse(lines[i]);
    std::string before = lines[i - 1];
    // The digest covers the line before without its line break, so the break is taken off before
    // hashing.
    before.pop_back();
    EXPECT_EQ(json["prev"], Sha256(before));
    // The three appended lines count 1, 2, 3.
    EXPECT_EQ(json["seq"], i);
    EXPECT_FALSE(json["user"].get<std::string>().empty());
    EXPECT_FALSE(json["host"].get<std::string>().empty());
    EXPECT_FALSE(json["version"].get<std::string>().empty());
    EXPECT_EQ(json.contains("reason"), i > 1);
  }
  EXPECT_EQ(nlohmann::json::parse(lines[3])["reason"], "\"quoted\"\nand broken");
  const RecordCheck check = VerifyRecordChain(file);
  EXPECT_TRUE(check.whole) << check.problem;
  // All four lines are counted, but only the three with a link count as chained.
  EXPECT_EQ(check.lines, 4U);
  EXPECT_EQ(check.chained, 3U);
}

// A line removed, changed by one byte, or inserted is found at its place.
TEST(TransferRecordChain, ALineRemovedChangedOrInsertedIsNamed) {
  const test::TempDir dir;
  const auto file = dir.Path() / "record.jsonl";
  TransferRecord record{};
  record.command = "write";
  for (const char* message : {"first", "second", "third", "fourth"}) {
    record.message = message;
    ASSERT_EQ(AppendTransferRecord(file, record), "");
  }
  // The intact file, kept as the pattern: each helper below alters a copy, so the cases do not
  // build on each other.
  const std::vector<std::string> whole = LinesOf(test::ReadBytes(file));
  const auto changed = [&whole](std::size_t index) {
    std::vector<std::string> lines = whole;
    // Swaps one byte for another, so the line keeps its length and remains valid JSON; only its
    // digest gives the change away. The line has to contain "second", or replace throws.
    lines[index].replace(lines[index].find("second"), 1, "S");
    return lines;
  };
  const auto without = [&whole](std::size_t index) {
    std::vector<std::string> lines = whole;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return lines;
  };
  const auto with = [&whole](std::size_t index, const std::string& line) {
    std::vector<std::string> lines = whole;
    // Inserts before the index, so index 2 makes the new line number 3 as the messages count, from
    // 1.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), line);
    return lines;
  };
  const struct {
    const char* what;
    std::vector<std::string> lines;
    const char* problem;
  } cases[] = {
      {"the second removed", without(1), "a line was removed between lines 1 and 2"},
      {"the first removed", without(0), "a line was removed before line 1"},
      {"a byte of the second changed", changed(1), "line 2 was changed"},
      {"a copy of the first inserted", with(2, whole[0]), "line 3 was inserted"},
      {"a line without a link inserted", with(1, "{\"command\": \"write\"}\n"),
       "line 2 was inserted"},
      {"text that is no record inserted", with(3, "by hand\n"), "line 4 was inserted"},
  };
  for (const auto& [what, lines, problem] : cases) {
    SCOPED_TRACE(what);
    test::WriteBytes(file, Joined(lines));
    const RecordCheck check = VerifyRecordChain(file);
    EXPECT_FALSE(check.whole);
    // Compared whole, so one alteration must give exactly one problem and no others that follow
    // from it.
    EXPECT_EQ(check.problem, problem);
  }
}

} // namespace
} // namespace dz
