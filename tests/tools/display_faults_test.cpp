// The faults the simulator can be told to show, and how it copes with a line that carries
// something other than well-formed requests.

#include "tools/sim_client_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace dz::test {
namespace {

using namespace std::string_literals;

// Three digits of text number, then both 20-character lines of a VEK-72 text in one run of 40.
const std::string kTextWrite7 = Frame(0x84, "007" + std::string(40, 'a'));
const std::string kTextWrite6 = Frame(0x84, "006" + std::string(40, 'b'));

TEST(DisplayFaults, SilentDisplayTakesRequestsButNeverAnswers) {
  SimOnLine line("VEK-72", {.silent = true});
  line.client.Send(Frame(0x83) + Frame(0x81) + kTextWrite7);
  // Waiting until the line is quiet gives the display time to take all three requests before its
  // log is read.
  EXPECT_EQ(line.client.Quiet(), "");
  EXPECT_EQ(line.sim.Log().commands, (std::vector<std::uint8_t>{0x83, 0x81, 0x84}));
  // The write is logged but not carried out, so text 7 is still blank.
  EXPECT_EQ(line.sim.Memory().texts[7][0], std::string(20, ' '));

  line.sim.SetFaults({});
  EXPECT_EQ(line.client.Exchange(kTextWrite7, 1), kAckByte);
}

TEST(DisplayFaults, RefusedCommandGetsNakAndOthersStillWork) {
  SimOnLine line("VEK-72", {.nakCommand = 0x85});
  EXPECT_EQ(line.client.Exchange(Frame(0x85, std::string(32, '1')), 1), kNakByte);
  // The refused setup was all 1s; the setup still starting with 54 shows that nothing of it was
  // stored.
  EXPECT_EQ(line.sim.Memory().setup.substr(0, 2), "54");
  EXPECT_EQ(line.client.Exchange(kTextWrite7, 1), kAckByte);
}

// The fault goes by text number, not by command: text 7 is refused both ways while text 6 can be
// written and read.
TEST(DisplayFaults, RefusedTextGetsNakForWritingAndReading) {
  SimOnLine line("VEK-72", {.nakText = 7});
  EXPECT_EQ(line.client.Exchange(kTextWrite7, 1), kNakByte);
  EXPECT_EQ(line.client.Exchange(Frame(0x80, "007"), 1), kNakByte);
  EXPECT_EQ(line.client.Exchange(kTextWrite6, 1), kAckByte);
  EXPECT_EQ(line.client.Exchange(Frame(0x80, "006"), 48).substr(4, 3), "006");
}

TEST(DisplayFaults, WrongTextNumberAnswersWithTheNextNumber) {
  SimOnLine line("VEK-72", {.wrongTextNumber = true});
  // Length 0x2C is 44: the command, 3 digits and 40 characters. The literal is split because a hex
  // escape would take the digits of "008" as its own.
  EXPECT_EQ(line.client.Exchange(Frame(0x80, "007"), 48).substr(0, 7), "\x06\x02\x2c\x80"
                                                                       "008"s);
  // The number is raised without regard to the model's range: 189 is the last text of a VEK-72,
  // yet the reply says 190.
  EXPECT_EQ(line.client.Exchange(Frame(0x80, "189"), 48).substr(4, 3), "190");
}

TEST(DisplayFaults, MalformedIdentifyRepliesComeFirstThenAGoodOne) {
  SimOnLine line("VEK-72");
  const std::string good = line.client.Exchange(Frame(0x83), 37);
  line.sim.SetFaults({.badIdentifyReplies = 2});
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The 37 bytes are ACK, STX, the length byte, 33 bytes of command and data, and ETX.
    const std::string bad = line.client.Exchange(Frame(0x83), 37);
    // Whole length, so the computer reads it all, but no ETX at its end.
    ASSERT_EQ(bad.size(), 37u);
    EXPECT_EQ(bad.substr(0, 36), good.substr(0, 36));
    EXPECT_NE(bad.back(), '\x03');
    // The NAK is only counted; the display sends nothing again until the next request, so each
    // pass gets one bad reply.
    line.client.Send(kNakByte);
  }
  EXPECT_EQ(line.client.Exchange(Frame(0x83), 37), good);
  // The fault counts itself down, one for each bad reply, and so ends on its own.
  EXPECT_EQ(line.sim.GetFaults().badIdentifyReplies, 0);
  EXPECT_EQ(line.sim.Log().naks, 2);
}

// Reading and writing both count as text commands. The write and the read of text 6 use up the two
// allowed, and the next text command ends the connection.
TEST(DisplayFaults, DropAfterTextsHangsUpAtTheNextTextCommand) {
  SimOnLine line("VEK-72", {.dropAfterTexts = 2});
  EXPECT_EQ(line.client.Exchange(kTextWrite6, 1), kAckByte);
  EXPECT_EQ(line.client.Exchange(Frame(0x81), 37).size(), 37u); // not a text: not counted
  EXPECT_EQ(line.client.Exchange(Frame(0x80, "006"), 48).size(), 48u);
  EXPECT_FALSE(line.sim.LineDropped());
  line.client.Send(kTextWrite7);
  EXPECT_TRUE(line.client.HungUp());
  EXPECT_TRUE(line.sim.LineDropped());
  // The line drops before the write takes effect.
  EXPECT_EQ(line.sim.Memory().texts[7][0], std::string(20, ' '));
}

TEST(DisplayLine, MalformedFramesGetNakAndTheNextRequestIsServed) {
  SimOnLine line("VEK-72");
  for (const std::string& request : {"\x02\x01\x83\x04"s, // no ETX where the length says
                                     "\x02\x00\x03"s,     // no command byte
                                     Frame(0x82),         // no such command
                                     Frame(0x81, "x"),    // data where none belongs
                                     Frame(0x83, "x")}) {
    // The cast prints the third byte as a number instead of a raw character.
    EXPECT_EQ(line.client.Exchange(request, 1), kNakByte) << int(request[2]);
  }
  EXPECT_EQ(line.client.Exchange(Frame(0x81), 37).size(), 37u);
  // Only the first two requests are broken as frames. The other three are well formed and refused
  // for their command or data, so they do not count here.
  EXPECT_EQ(line.sim.Log().malformedFrames, 2);
}

TEST(DisplayLine, LoneBytesOfTheComputerAreCountedAndNotAnswered) {
  SimOnLine line("VEK-72");
  // The identify retry sequence and answers to replies.
  line.client.Send("\x03\x15\x06\x06"s);
  EXPECT_EQ(line.client.Quiet(), "");
  EXPECT_EQ(line.sim.Log().acks, 2);
  EXPECT_EQ(line.sim.Log().naks, 1);
  EXPECT_EQ(line.client.Exchange(Frame(0x83), 37).size(), 37u);
}

TEST(DisplayLine, FrameThatStopsArrivingIsGivenUp) {
  SimOnLine line("VEK-72");
  line.client.Send("\x02\x30"
                   "abc"s); // promises 48 more bytes that never come
  EXPECT_EQ(line.client.Quiet(), "");
  // Were the display still collecting the old frame, it would take these 4 bytes as part of the 48
  // awaited and send no reply.
  EXPECT_EQ(line.client.Exchange(Frame(0x81), 37).size(), 37u);
}

TEST(DisplayLine, GarbageNeitherStopsNorConfusesTheDisplay) {
  SimOnLine line("VEK-72");
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(20240303);
  std::string garbage(64 * 1024, '\0');
  for (char& byte : garbage) {
    byte = static_cast<char>(random() & 0xFF);
  }
  line.client.Send(garbage);
  // Let NAKs for anything that looked like a frame drain, and stalled frames run out.
  for (int round = 0; round < 100 && !line.client.Quiet(std::chrono::milliseconds(200)).empty();
       ++round) {
  }
  // The reply must start with its ACK: a NAK still unread from the garbage would come first and
  // fail this check.
  EXPECT_EQ(line.client.Exchange(Frame(0x83), 37).substr(0, 4), "\x06\x02\x21\x83"s);
  // The log of commands is bounded, so a flood of requests cannot make it grow without end.
  EXPECT_LE(line.sim.Log().commands.size(), sim::LineLog::kMaxCommands);
}

} // namespace
} // namespace dz::test
