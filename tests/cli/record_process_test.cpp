// The transfer record's chain with the built dizazuz-cli: processes that record into one
// file at the same time, several ports each, keep every line whole and the chain unbroken,
// and "record verify" says so, or names the line that broke it.

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/ser2net_server.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dz {
namespace {

using test::Child;

std::unique_ptr<Child> Cli(const std::vector<std::string>& commandLine) {
  std::vector<std::string> args{(test::BinDir() / "dizazuz-cli").string(), "--language", "English"};
  args.insert(args.end(), commandLine.begin(), commandLine.end());
  return std::make_unique<Child>(std::move(args));
}

TEST(RecordProcesses, EightProcessesRecordAtOnceAndTheChainStaysWhole) {
  const test::TempDir dir;
  const std::string record = (dir.Path() / "record.jsonl").string();
  ASSERT_EQ(setenv("DIZAZUZ_SETTINGS", (dir.Path() / "settings.reg").c_str(), 1), 0);
  // Ports nobody listens on: each run fails at once and records its line.
  constexpr int kProcesses = 8;
  constexpr int kPortsEach = 4;
  std::vector<std::unique_ptr<Child>> runs;
  for (int process = 0; process < kProcesses; ++process) {
    std::vector<std::string> args{"detect", "--record", record, "--reason", "audit test"};
    for (int port = 0; port < kPortsEach; ++port) {
      args.insert(args.end(), {"--port", "socket://127.0.0.1:" +
                                             std::to_string(test::FreeLoopbackPort() + port)});
    }
    runs.push_back(Cli(args));
  }
  for (const auto& run : runs) {
    EXPECT_EQ(run->Wait(), 1) << run->Err();
  }
  unsetenv("DIZAZUZ_SETTINGS");

  auto verify = Cli({"record", "verify", record});
  EXPECT_EQ(verify->Wait(), 0) << verify->Err();
  EXPECT_NE(verify->Out().find("32 lines, 32 of them chained; the chain is whole"),
            std::string::npos)
      << verify->Out();
  const std::string text = test::ReadBytes(record);
  std::set<std::uint64_t> numbers;
  for (std::size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
    const nlohmann::json line =
        nlohmann::json::parse(text.substr(start, text.find('\n', start) - start));
    numbers.insert(line["seq"].get<std::uint64_t>());
    EXPECT_EQ(line["reason"], "audit test");
    EXPECT_EQ(line["result"], "failed");
  }
  EXPECT_EQ(numbers.size(), std::size_t{kProcesses * kPortsEach});

  // A changed line breaks the chain at the line after it.
  std::string changed = text;
  changed.replace(changed.find("audit test", changed.find('\n')), 5, "AUDIT");
  test::WriteBytes(record, changed);
  auto broken = Cli({"record", "verify", record});
  EXPECT_EQ(broken->Wait(), 1);
  EXPECT_NE(broken->Err().find(record + ": line 2 was changed"), std::string::npos)
      << broken->Err();
}

} // namespace
} // namespace dz
