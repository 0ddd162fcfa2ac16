// The simulator answers each display command byte for byte as the computer expects.

#include "tools/sim_client_fixture.h"

#include <gtest/gtest.h>

namespace dz::test {
namespace {

using namespace std::string_literals;

std::string Line(int width, std::string_view start) {
  std::string line(start);
  line.resize(static_cast<std::size_t>(width), ' ');
  return line;
}

TEST(DisplayCommands, IdentifyReportsDesignationAndDocumentFields) {
  SimOnLine line("VEK-72 /N");
  EXPECT_EQ(line.client.Exchange(Frame(0x83), 37),
            AckAndFrame(0x83, Line(16, "VEK-72 /N") + "40217" + "210" + "15.03.23"));

  // A display may pad its name with NULs and name a model the catalog does not know.
  line.sim.SetIdentity({"XY-1\0\0"s, "00001", "301", "01.01.25"});
  EXPECT_EQ(line.client.Exchange(Frame(0x83), 37),
            AckAndFrame(0x83, Line(16, "XY-1\0\0"s) + "00001" + "301" + "01.01.25"));
}

TEST(DisplayCommands, SetupIsKeptAsWrittenAndReadBack) {
  SimOnLine line("VEK-72");
  EXPECT_EQ(line.client.Exchange(Frame(0x81), 37), AckAndFrame(0x81, "541E1 11" + Line(24, "")));

  // Positions the computer would correct on reading are stored as they come.
  const std::string setup = Line(32, "3  X 001tail");
  EXPECT_EQ(line.client.Exchange(Frame(0x85, setup), 1), kAckByte);
  EXPECT_EQ(line.sim.Memory().setup, setup);
  EXPECT_EQ(line.client.Exchange(Frame(0x81), 37), AckAndFrame(0x81, setup));

  EXPECT_EQ(line.client.Exchange(Frame(0x85, setup.substr(1)), 1), kNakByte);
  EXPECT_EQ(line.sim.Memory().setup, setup);
}

// The length byte describes the frame: 1 + 3 + 2 x line width.
TEST(DisplayCommands, TextWrittenIsReadBackAtTheModelsLineWidth) {
  struct Case {
    const char* model;
    int width;
    int lastText;
  };
  for (const Case& c : {Case{"VEK-72", 20, 189}, Case{"VEK-91", 24, 199}}) {
    SCOPED_TRACE(c.model);
    SimOnLine line(c.model);
    // Digit codes and control bytes travel unescaped.
    const std::string upper = Line(c.width, "Boiler \xF1\xF2 bar \x02\x03");
    const std::string lower = Line(c.width, "\xE1\xE2:\xE3\xE4 \x86\x15");
    const std::string number = std::to_string(c.lastText);
    const std::string write = Frame(0x84, number + upper + lower);
    ASSERT_EQ(static_cast<int>(write[1]), 4 + 2 * c.width);
    EXPECT_EQ(line.client.Exchange(write, 1), kAckByte);

    const auto& texts = line.sim.Memory().texts;
    EXPECT_EQ(texts[static_cast<std::size_t>(c.lastText)][0], upper);
    EXPECT_EQ(texts[static_cast<std::size_t>(c.lastText)][1], lower);
    EXPECT_EQ(line.client.Exchange(Frame(0x80, number), static_cast<std::size_t>(8 + 2 * c.width)),
              AckAndFrame(0x80, number + upper + lower));
    EXPECT_EQ(line.client.Exchange(Frame(0x80, "000"), static_cast<std::size_t>(8 + 2 * c.width)),
              AckAndFrame(0x80, "000" + Line(2 * c.width, "")));
  }
}

TEST(DisplayCommands, TextRequestsThatDoNotFitTheModelAreRefused) {
  SimOnLine line("VEK-91");
  const std::string lines(48, 'x');
  for (const std::string& request :
       {Frame(0x84, "200" + lines),           // beyond the highest text
        Frame(0x84, "0A7" + lines),           // not a number
        Frame(0x84, "007" + lines.substr(8)), // 20-character lines on a 24-character model
        Frame(0x84, "007" + lines + "x"),     // one byte too many
        Frame(0x80, "200"), Frame(0x80, "07"), Frame(0x80, "0007")}) {
    EXPECT_EQ(line.client.Exchange(request, 1), kNakByte) << request.substr(1, 5);
  }
  EXPECT_EQ(line.sim.Memory().texts[7][0], Line(24, ""));
}

TEST(DisplayCommands, TextParametersCoverEveryTextOfModelsWithPrintOrAlarm) {
  struct Case {
    const char* model;
    int count;
  };
  for (const Case& c : {Case{"VEK-72P", 190}, Case{"VEK-91", 200}}) {
    SCOPED_TRACE(c.model);
    SimOnLine line(c.model);
    const std::size_t reply = static_cast<std::size_t>(c.count) + 5;
    EXPECT_EQ(line.client.Exchange(Frame(0x86), reply),
              AckAndFrame(0x86, std::string(static_cast<std::size_t>(c.count), '\x80')));

    std::string flags(static_cast<std::size_t>(c.count), '\x80');
    flags[0] = '\x81';
    flags.back() = '\x83';
    const std::string write = Frame(0x87, flags);
    ASSERT_EQ(static_cast<std::uint8_t>(write[1]), c.count + 1); // 0xC9 for 200 texts
    EXPECT_EQ(line.client.Exchange(write, 1), kAckByte);
    EXPECT_EQ(line.client.Exchange(Frame(0x86), reply), AckAndFrame(0x86, flags));
    EXPECT_EQ(line.client.Exchange(Frame(0x87, flags.substr(1)), 1), kNakByte);
  }

  SimOnLine plain("VEK-70");
  EXPECT_EQ(plain.client.Exchange(Frame(0x86), 1), kNakByte);
  EXPECT_EQ(plain.client.Exchange(Frame(0x87, std::string(100, '\x81')), 1), kNakByte);
  EXPECT_EQ(plain.sim.Memory().parameters, std::vector<std::uint8_t>(100, 0x80));
}

TEST(DisplayCommands, ClockIsSetAndReadUnitsFirstAndKeepsRunning) {
  SimOnLine line("VEK-72");
  // Sunday, 3 March 2024, 14:07.
  EXPECT_EQ(line.client.Exchange(Frame(0x89, "70413030427"), 1), kAckByte);
  EXPECT_EQ(line.sim.Clock(), (sim::ClockValue{24, 3, 3, 14, 7, 7}));
  EXPECT_EQ(line.client.Exchange(Frame(0x88), 16), AckAndFrame(0x88, "70413030427"));

  // The day of week it was told is kept even when it does not match the date, and moves
  // on with the date: ten hours and a minute later it is 00:08 on the 4th.
  EXPECT_EQ(line.client.Exchange(Frame(0x89, "70413030423"), 1), kAckByte);
  line.AdvanceWallClock(std::chrono::minutes(10 * 60 + 1));
  EXPECT_EQ(line.client.Exchange(Frame(0x88), 16), AckAndFrame(0x88, "80004030424"));
}

TEST(DisplayCommands, ClockRefusesWhatIsNoDateAndTime) {
  SimOnLine line("VEK-72");
  const sim::ClockValue before = line.sim.Clock();
  for (const char* digits : {"70413031427", // month 13
                             "70410320427", // 30 February
                             "70423030427", // hour 24
                             "70413030420", // day of week 0
                             "7041303042",  // ten digits
                             "7041303042A"}) {
    EXPECT_EQ(line.client.Exchange(Frame(0x89, digits), 1), kNakByte) << digits;
  }
  EXPECT_EQ(line.sim.Clock(), before);
}

TEST(DisplayCommands, ClockCommandsFollowTheModelsClock) {
  SimOnLine timeDateOnly("VEK-82"); // shows time/date digits, but its clock cannot be set
  EXPECT_EQ(timeDateOnly.client.Exchange(Frame(0x88), 16).substr(0, 4), "\x06\x02\x0c\x88"s);
  EXPECT_EQ(timeDateOnly.client.Exchange(Frame(0x89, "70413030427"), 1), kNakByte);

  SimOnLine noClock("VEK-70");
  EXPECT_EQ(noClock.client.Exchange(Frame(0x88), 1), kNakByte);
  EXPECT_EQ(noClock.client.Exchange(Frame(0x89, "70413030427"), 1), kNakByte);
}

TEST(DisplayCommands, MemoryAndModelCanBeChangedWhileRunning) {
  SimOnLine line("VEK-72");
  sim::DisplayMemory memory = line.sim.Memory();
  memory.texts[3][1] = Line(20, "preset");
  line.sim.SetMemory(memory);
  EXPECT_EQ(line.client.Exchange(Frame(0x80, "003"), 48),
            AckAndFrame(0x80, "003" + Line(20, "") + Line(20, "preset")));

  line.sim.SetModel(*sim::ModelNamed("VEK-91"));
  EXPECT_EQ(line.client.Exchange(Frame(0x80, "003"), 56),
            AckAndFrame(0x80, "003" + Line(24, "") + Line(24, "preset")));
  EXPECT_EQ(line.client.Exchange(Frame(0x83), 37).substr(4, 16), Line(16, "VEK-91"));

  memory.texts.pop_back();
  EXPECT_THROW(line.sim.SetMemory(memory), std::invalid_argument);
}

} // namespace
} // namespace dz::test
