/*
 * Checks how the simulator's command line is turned into SimArguments. Each test passes its words
 * through Parse, without a program name in front, and then looks at the resulting fields or at the
 * ArgumentError thrown. Options that were not given stay empty or false, and the error text must
 * tell the user what was wrong or what would be accepted.
 */
#include "sim/sim_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace dz::sim {
namespace {

// The views point to string literals in the tests, which outlive the vector taken by value here.
SimArguments Parse(std::vector<std::string_view> arguments) {
  return ParseSimArguments(arguments);
}

TEST(SimArguments, DefaultsServeAPlainDisplay) {
  const SimArguments args = Parse({});
  EXPECT_FALSE(args.model);
  EXPECT_FALSE(args.pace);
  EXPECT_FALSE(args.faults.silent);
  EXPECT_FALSE(args.faults.nakCommand);
  EXPECT_FALSE(args.faults.dropAfterTexts);
  EXPECT_FALSE(args.untilStdinEof);
}

// A value may follow as the next word or after an equals sign, and both forms are mixed here. The
// model name keeps its space because it is a single argument.
TEST(SimArguments, EveryOptionIsTaken) {
  const SimArguments args = Parse({"--model",
                                   "VEK-72P /N",
                                   "--pace",
                                   "--load=in.mem",
                                   "--save",
                                   "out.mem",
                                   "--link",
                                   "/tmp/com1",
                                   "--silent",
                                   "--nak",
                                   "0x85",
                                   "--nak-text",
                                   "7",
                                   "--wrong-text-number",
                                   "--bad-identify",
                                   "3",
                                   "--drop-after=0",
                                   "--until-stdin-eof",
                                   "--stray-byte",
                                   "--line-rate",
                                   "1200"});
  EXPECT_EQ(args.model->productIndex, 14);
  EXPECT_TRUE(args.pace);
  EXPECT_EQ(args.loadFile, "in.mem");
  EXPECT_EQ(args.saveFile, "out.mem");
  EXPECT_EQ(args.linkPath, "/tmp/com1");
  EXPECT_TRUE(args.faults.silent);
  EXPECT_EQ(args.faults.nakCommand, 0x85);
  EXPECT_EQ(args.faults.nakText, 7);
  EXPECT_TRUE(args.faults.wrongTextNumber);
  EXPECT_EQ(args.faults.badIdentifyReplies, 3);
  // Zero is a value of its own, not the same as leaving the option out: the defaults test expects
  // an empty field there.
  EXPECT_EQ(args.faults.dropAfterTexts, 0);
  EXPECT_TRUE(args.faults.strayByte);
  EXPECT_TRUE(args.untilStdinEof);
  EXPECT_EQ(args.lineRate, 1200U);
}

TEST(SimArguments, TextsFileIsTakenInPlaceOfAMemoryFile) {
  EXPECT_EQ(Parse({"--texts", "examples/texts-en.txt"}).textsFile, "examples/texts-en.txt");
  // Both options say what the texts start from, so giving the two together is an error, even in
  // different forms.
  EXPECT_THROW(Parse({"--texts=a.txt", "--load", "b.mem"}), ArgumentError);
}

TEST(SimArguments, CommandCodesAreHexWithPrefixOrDecimal) {
  EXPECT_EQ(Parse({"--nak", "0x84"}).faults.nakCommand, 0x84);
  // 132 is 0x84 in decimal; without the 0x prefix the digits are not read as hex.
  EXPECT_EQ(Parse({"--nak=132"}).faults.nakCommand, 0x84);
}

TEST(SimArguments, UnusableCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* says;
  };
  // A number can be well formed and still be refused: 84 without a prefix is 0x54, and 0x82 is hex
  // but no command. A flag such as --pace takes no value, so --pace=yes counts as unknown, as does
  // a bare word.
  for (const Case& c :
       {Case{{"--model", "VEK-99"}, "known models: VEK-50"}, Case{{"--model"}, "needs a value"},
        Case{{"--nak", "84"}, "0x84"}, // decimal 84 is no command
        Case{{"--nak", "0x82"}, "0x84"}, Case{{"--nak-text", "1000"}, "from 0 to 999"},
        Case{{"--drop-after", "-1"}, "from 0 to"}, Case{{"--bad-identify", "two"}, "\"two\""},
        Case{{"--pace=yes"}, "unknown option"}, Case{{"--colour"}, "unknown option \"--colour\""},
        Case{{"VEK-72"}, "unknown option"}}) {
    try {
      Parse(c.arguments);
      // Reached only if nothing was thrown. The loop goes on afterwards, so one run shows every
      // case that was wrongly accepted.
      ADD_FAILURE() << "accepted " << c.arguments[0];
    } catch (const ArgumentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

} // namespace
} // namespace dz::sim
