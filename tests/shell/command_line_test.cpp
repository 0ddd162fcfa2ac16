// The editor's command line is answered before any window or setting exists.

#include "shell/command_line.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dz {
namespace {

// An empty exitCode means that the command line was left unanswered and the program should go on
// to start; a number is the code to end with.
struct Answer {
  std::optional<int> exitCode;
  std::string out;
  std::string err;
};

// The words are taken by value because argv points into them: they must be writable and stay in
// place until the call returns.
Answer AnswerFor(std::vector<std::string> words) {
  std::string program = "dizazuz";
  std::vector<char*> argv{program.data()};
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  std::ostringstream out;
  std::ostringstream err;
  const std::optional<int> exitCode = AnswerCommandLine(argv, out, err);
  return {exitCode, out.str(), err.str()};
}

TEST(EditorCommandLine, AnswersHelpVersionAndWrongOptionsItself) {
  struct Case {
    std::vector<std::string> words;
    std::optional<int> exitCode;
    std::string outStart;
    std::string errStart;
  };
  // Only the start of each stream is compared, and an empty start matches whatever was written.
  // The last rows must be left to the program: a single-dash Qt option with its value is not a
  // wrong option, and after "--" a name may begin with a dash.
  const std::vector<Case> cases{
      {{"--version"}, 0, "dizazuz 1.", ""},
      {{"--help"}, 0, "Usage: dizazuz [options] [FILE]", ""},
      {{"-h"}, 0, "Usage: dizazuz", ""},
      {{"--frobnicate"}, 2, "", "dizazuz: Unknown option 'frobnicate'."},
      {{"a.txt", "b.txt"}, 2, "", "dizazuz: only one FILE"},
      {{}, std::nullopt, "", ""},
      {{"texts.txt"}, std::nullopt, "", ""},
      {{"-platform", "offscreen", "texts.txt"}, std::nullopt, "", ""},
      {{"--", "-odd-name.txt"}, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    const Answer answer = AnswerFor(c.words);
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_EQ(answer.exitCode, c.exitCode);
    EXPECT_TRUE(answer.out.starts_with(c.outStart)) << answer.out;
    EXPECT_TRUE(answer.err.starts_with(c.errStart)) << answer.err;
    if (c.exitCode == 2) {
      EXPECT_NE(answer.err.find("Usage: dizazuz"), std::string::npos)
          << "usage goes with the error";
    }
  }
}

TEST(EditorCommandLine, FileNamesKeepTheUsersBytes) {
  std::string program = "dizazuz";
  std::string latin1 = "Texte-\xE4.txt"; // not valid UTF-8
  std::string separator = "--";
  std::string dashed = "-dashed.txt";
  std::vector<char*> argv{program.data(), latin1.data(), separator.data(), dashed.data()};
  // The byte E4 would open a three-byte sequence in UTF-8, which the following '.' cannot
  // continue, so a trip through Unicode text would lose it. The program name and the "--" are not
  // returned, while the dashed name after it is.
  EXPECT_EQ(FileArguments(argv), (std::vector<std::string>{latin1, dashed}));
}

TEST(EditorCommandLine, EveryProgramAnswersVersionAndHelpWithoutTouchingSettings) {
  const test::TempDir home;
  for (const char* program : {"dizazuz", "dizazuz-cli", "dizazuz-sim"}) {
    for (const char* option : {"--version", "--help"}) {
      // Without the display variables, a program that sets up its windows before it answers would
      // fail here. HOME and the configuration folder both lead into the temporary folder, so
      // settings written to either would show in the last check. std::system gives 0 only when the
      // command ran and ended with 0.
      const std::string command =
          "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" + home.Path().string() +
          "' XDG_CONFIG_HOME='" + (home.Path() / "config").string() + "' '" +
          (test::BinDir() / program).string() + "' " + option + " >/dev/null 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0) << program << ' ' << option;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "nothing may be written";
}

} // namespace
} // namespace dz
