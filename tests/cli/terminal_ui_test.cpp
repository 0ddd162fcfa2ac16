/*
 * Checks how terminal questions turn typed input into a button and how messages are printed.
 * String streams stand in for the terminal, so each case fixes the whole input in advance and can
 * read back what was shown. Questions go through one helper that builds a new UI per call, so no
 * input carries over between cases.
 */
#include "cli/terminal_ui.h"

#include "language/national_strings.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace dz::cli {
namespace {

using enum DialogButton;

constexpr std::array kYesNo{Yes, No};
constexpr std::array kYesNoCancel{Yes, No, Cancel};

DialogButton AskWith(std::string input, std::span<const DialogButton> buttons, bool interactive,
                     DialogButton safe = No, std::string* shown = nullptr) {
  // Without an opened catalog the captions are the keys.
  const NationalStringList catalog{};
  std::istringstream in{input};
  std::ostringstream err;
  TerminalUi ui{in, err, interactive, catalog};
  const DialogButton answer = ui.Ask("Go on?", buttons, MessageIcon::Question, safe);
  if (shown != nullptr) {
    *shown = err.str();
  }
  return answer;
}

TEST(TerminalUiTest, UnattendedQuestionsGetTheSafeAnswer) {
  // The input 1 would pick Yes if it counted, so getting No shows that an unattended question
  // ignores it.
  EXPECT_EQ(AskWith("1\n", kYesNo, false), No);
  EXPECT_EQ(AskWith("1\n", kYesNoCancel, false, Cancel), Cancel);
  EXPECT_EQ(AskWith("1\n", kYesNoCancel, false, No), No) << "the safe answer, not merely Cancel";
  EXPECT_EQ(AskWith("", kYesNoCancel, true, No), No); // input ended
  EXPECT_EQ(AskWith("", std::array{Ok}, false, Ok), Ok);
}

TEST(TerminalUiTest, AnswersNameAButtonByNumberOrCaption) {
  EXPECT_EQ(AskWith("1\n", kYesNo, true), Yes);
  EXPECT_EQ(AskWith(" 3 \n", kYesNoCancel, true), Cancel);
  // With the catalog unopened, the key syes is itself the caption of Yes.
  EXPECT_EQ(AskWith("syes\n", kYesNo, true), Yes);
  std::string shown;
  // Neither maybe nor 9 names one of the two buttons, so both are passed over and 2 picks No.
  EXPECT_EQ(AskWith("maybe\n9\n2\n", kYesNo, true, No, &shown), No);
  EXPECT_EQ(shown.find("Go on?\n"), 0U);
}

TEST(TerminalUiTest, MessagesUseTerminalLineBreaks) {
  std::istringstream in;
  std::ostringstream err;
  const NationalStringList catalog{};
  TerminalUi ui{in, err, false, catalog};
  // The pair \r\n must give one line break, not two, and the last line gains a break of its own.
  ui.ShowInfo("one\rtwo\r\nthree\nfour");
  EXPECT_EQ(err.str(), "one\ntwo\nthree\nfour\n");
}

} // namespace
} // namespace dz::cli
