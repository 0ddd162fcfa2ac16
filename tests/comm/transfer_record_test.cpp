// The transfer record's line: JSON with the keys an auditor's tools read, whatever the
// names and messages hold.

#include "comm/transfer_record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dz {
namespace {

using namespace std::chrono_literals;

TEST(TransferRecord, OneLineOfJsonWithTheRunsFacts) {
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
      .written = {},
      .differences = {}};
  const std::string line = TransferRecordLine(record);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(line);
  EXPECT_EQ(json["time"], "2026-12-16T05:40:01.250Z");
  EXPECT_DOUBLE_EQ(json["seconds"].get<double>(), 12.346);
  EXPECT_EQ(json["command"], "write");
  EXPECT_EQ(json["port"], "COM3");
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
  TransferRecord read{};
  read.command = "read";
  read.file = "saved.txt";
  read.result = "failed";
  const nlohmann::json json = nlohmann::json::parse(TransferRecordLine(read));
  EXPECT_EQ(json["file"], "saved.txt");
  ASSERT_TRUE(json.contains("sha256"));
  EXPECT_TRUE(json["sha256"].is_null());
  EXPECT_FALSE(json.contains("set"));
}

} // namespace
} // namespace dz
