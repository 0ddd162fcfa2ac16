// Every command explains itself: "COMMAND --help", "-h" and "help COMMAND" print its
// usage, meaning and options from the command table and exit 0; a wrong language is a
// wrong command line that names the ones there are.

#include "cli/cli_app.h"
#include "cli/command_table.h"
#include "support/child_process.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace dz {
namespace {

// Keeps what one run of the tool left behind, so a test can check the exit status and both streams
// together. The -1 differs from the 0 and 2 expected below.
struct Answer {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Calls the command line in this process on string streams. The input is empty, so a command that
// reads it meets its end at once.
Answer RunTool(std::vector<std::string> args) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  const int exitCode = cli::RunCli(args, in, out, err, false);
  return {exitCode, out.str(), err.str()};
}

// The options the table says `entry` takes.
std::vector<std::string> OptionsOf(const cli::CommandEntry& entry) {
  // Expected for each entry, whatever its flags say.
  std::vector<std::string> options{"--help"};
  // Pairs each table flag with the text its help must contain; "--record FILE" also demands the
  // name of the value.
  const std::pair<bool, const char*> flags[] = {
      {entry.port, "--port"}, {entry.manyPorts, "--all-ports"},
      {entry.set, "--set"},   {entry.dropExtraTexts, "--accept-changes"},
      {entry.json, "--json"}, {entry.record, "--record FILE"},
  };
  for (const auto& [takes, option] : flags) {
    if (takes) {
      options.emplace_back(option);
    }
  }
  return options;
}

TEST(CommandHelp, EveryCommandExplainsItsOwnOptionsThreeWays) {
  for (const cli::CommandEntry& entry : cli::Commands()) {
    const std::string name{entry.name};
    // In the last form -h comes after a file and a port, and must still give help with exit status
    // 0 instead of running the command.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {name, "--help"}, {name, "-h"}, {"help", name}, {name, "FILE", "--port", "X", "-h"}}) {
      SCOPED_TRACE(args[0] + " " + args[1]);
      const Answer answer = RunTool(args);
      EXPECT_EQ(answer.exitCode, 0) << answer.err;
      EXPECT_EQ(answer.err, "");
      EXPECT_TRUE(answer.out.starts_with("usage: dizazuz-cli [--language NAME] " + name))
          << answer.out;
      for (const std::string& option : OptionsOf(entry)) {
        EXPECT_NE(answer.out.find(option), std::string::npos) << option << '\n' << answer.out;
      }
    }
  }
  // Only what the command takes.
  EXPECT_EQ(RunTool({"write", "--help"}).out.find("--set"), std::string::npos);
  EXPECT_EQ(RunTool({"info", "--help"}).out.find("--port"), std::string::npos);
}

TEST(CommandHelp, WrongHelpRequestsAreUsageErrors) {
  // An unknown command and a second command name both end with 2, while "help" alone succeeds with
  // the full usage text.
  EXPECT_EQ(RunTool({"help", "nosuch"}).exitCode, 2);
  EXPECT_EQ(RunTool({"help", "write", "read"}).exitCode, 2);
  const Answer helpAlone = RunTool({"help"});
  EXPECT_EQ(helpAlone.exitCode, 0);
  EXPECT_EQ(helpAlone.out, cli::UsageText());
  const Answer unknown = RunTool({"write", "--bogus"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("dizazuz-cli write --help"), std::string::npos) << unknown.err;
}

TEST(CommandHelp, TheMainHelpListsEveryCommandOptionForTheManualPage) {
  const std::string& usage = cli::UsageText();
  // The last two entries are not options but words the usage text must also contain.
  for (const char* option : {"--all-ports", "--set", "--accept-changes", "--json", "--record FILE",
                             "JSON output", "sha256"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

TEST(CommandHelp, AnUnknownLanguageIsAUsageErrorThatNamesTheLanguages) {
  // Starts the built program as a child process, unlike RunTool, so it must already be in BinDir.
  test::Child cli{
      {(test::BinDir() / "dizazuz-cli").string(), "--language", "Deutsch", "info", "any.txt"}};
  EXPECT_EQ(cli.Wait(), 2);
  EXPECT_NE(cli.Err().find("unknown language Deutsch"), std::string::npos) << cli.Err();
  // Matches order and separator: a language listed between these two would fail here, one after
  // German would not.
  EXPECT_NE(cli.Err().find("English, German"), std::string::npos) << cli.Err();
}

} // namespace
} // namespace dz
