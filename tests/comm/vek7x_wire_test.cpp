// The display commands byte for byte: the test plays the display on the far side of an
// in-memory line, with each answer laid on the line before the command runs, and the
// protocol's clock is fake, so deadlines and retry pauses cost no real time. The reply
// pacing test below keeps a pseudo-terminal, as the simulator tests do, for the real path.

#include "vek7x_fixture.h"

#include "comm/com_port_line.h"
#include "comm/memory_line.h"
#include "support/pty_pair.h"
#include "support/scripted_ui.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace dz {
namespace {

using namespace std::string_literals;

// The length byte counts the command and the data, but not the start byte, itself or the end byte.
// A text reply with a three-digit number and 40 characters has 43 bytes of data, so its length is
// 44, 0x2C. One byte of length allows at most 254 bytes of data.
std::string Frame(std::uint8_t command, const std::string& data) {
  return "\x02"s + static_cast<char>(data.size() + 1) + static_cast<char>(command) + data + "\x03";
}

// The ASCII control characters for acknowledge, refuse and end of text. The protocol sends them as
// single bytes as well as receiving them.
const std::string kAck = "\x06";
const std::string kNak = "\x15";
const std::string kEtx = "\x03";

// A test lays the reply on the line with Answer, runs one protocol method, then compares what Sent
// collects and what the protocol recorded in its lines. The order matters: with a fake clock, a
// method that finds no reply runs through its deadline at once.
class Vek7xWire : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(catalog.Opened());
    ASSERT_TRUE(protocol.OpenLink());
    // Drops what opening the link reported, so that a test sees only its own command's messages.
    protocol.lines.clear();
    texts.SetProduct(9, 20); // VEK-72: 190 texts, alarm flags, clock
  }

  // The display's answer, waiting on the line before the computer asks.
  void Answer(const std::string& bytes) { line.Send(bytes); }
  // Exactly what the computer sent.
  std::string Sent(std::size_t expected) {
    // After the expected bytes it waits 20 ms of real time for one more, so a byte too many shows
    // up in the comparison. Reading also empties the line for the next command.
    std::string bytes = line.Receive(expected);
    bytes += line.Receive(1, std::chrono::milliseconds(20));
    return bytes;
  }

  // Declaration order matters: the protocol comes after the catalog, line, clock and texts it is
  // built from, and is destroyed before them.
  test::KeyCatalog catalog;
  MemoryLine line;
  test::FakeTicks ticks;
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog.Strings()};
  // "COM1" is the name that error messages show; the line itself comes from the memory line's
  // factory, so no device is opened.
  test::RecordingVek7x protocol{
      DisplayPort{"COM1", "memory"}, texts, ui, catalog.Strings(), ticks, line.Factory()};
  bool failed = false;
};

TEST_F(Vek7xWire, PortIsAskedFor1200BaudEightDataBitsEvenParityOneStopBit) {
  const termios asked = RequestedTermios(protocol.SerialPort());
  EXPECT_EQ(cfgetospeed(&asked), B1200);
  // All eight bits are needed, as commands and coded digits lie above 0x7F.
  EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(asked.c_cflag & PARENB);
  EXPECT_FALSE(asked.c_cflag & PARODD);
  EXPECT_FALSE(asked.c_cflag & CSTOPB);
  // Without INPCK the driver does not check parity on input, so a byte that arrives with wrong
  // parity is still passed on.
  EXPECT_FALSE(asked.c_iflag & INPCK);
}

TEST_F(Vek7xWire, TextIsSentWithItsThreeDigitNumberAndCodedDigits) {
  texts.AddText("AB#1C^5\rsecond");
  // Stored at 7 as well, so that the number sent is not simply the index at which the text was
  // added.
  texts.SetText(7, texts.Items(0).Message);
  Answer(kAck);
  protocol.WriteText(7, failed);
  // "#1" becomes the single byte F1 and "^5" becomes E5, which leaves five characters to pad to
  // 20. The literal is split before "C" because a hex escape would take the C as another digit.
  const std::string line0 = "AB\xF1"
                            "C\xE5" +
                            std::string(15, ' ');
  const std::string line1 = "second" + std::string(14, ' ');
  // 47 bytes: start, length, command, three digits, two lines of 20 and the end byte. The length
  // 0x2C is 44, the command with its digits and text.
  EXPECT_EQ(Sent(47), "\x02\x2C\x84"
                      "007"s +
                          line0 + line1 + "\x03");
  EXPECT_FALSE(failed);
  EXPECT_TRUE(protocol.Errors().empty());
}

TEST_F(Vek7xWire, TextNotAcknowledgedIsAFailureNamingItsNumber) {
  for (const std::string& answer : {kNak, "x"s, ""s}) {
    SCOPED_TRACE(answer.empty() ? "no answer" : answer);
    protocol.lines.clear();
    if (!answer.empty()) {
      Answer(answer);
    }
    failed = false;
    protocol.WriteText(12, failed);
    EXPECT_TRUE(failed);
    // Only silence asks the user to look at the display's power and cable.
    EXPECT_EQ(protocol.Errors(),
              std::vector<std::string>{"error 9 sNotAbleToDownloadMsg 12 COM1"s +
                                       (answer.empty() ? "\r\nsReplyBrokenHint" : "")});
    // Takes the command off the line, so it does not pile up for the next round.
    Sent(47);
  }
}

TEST_F(Vek7xWire, TextIsReadIntoTheCollectionAndAcknowledged) {
  // The codes in the other direction: F0 and FA are "#0" and "#A", E9 is "^9", each with its digit
  // in the low four bits.
  const std::string line0 = "\xF0\xFA\xE9" + std::string(17, ' ');
  const std::string line1 = "Hello" + std::string(15, ' ');
  Answer(kAck + Frame(0x80, "007" + line0 + line1));
  protocol.ReadText(7, failed);
  // The request is seven bytes long; the acknowledgement behind it comes in as the one byte more
  // that Sent waits for.
  EXPECT_EQ(Sent(7), "\x02\x04\x80"
                     "007\x03"s +
                         kAck);
  EXPECT_FALSE(failed);
  EXPECT_EQ(texts.GetEditLine(7, 0), "#0#A^9");
  EXPECT_EQ(texts.GetLine(7, 1), "Hello");
}

TEST_F(Vek7xWire, TextReplyWithAnotherNumberIsRefused) {
  // A frame that is sound in itself but carries the number 008 where 007 was asked for. It is
  // answered with NAK, and text 7 stays empty instead of receiving another text's content.
  Answer(kAck + Frame(0x80, "008" + std::string(40, 'x')));
  protocol.ReadText(7, failed);
  EXPECT_EQ(Sent(7), "\x02\x04\x80"
                     "007\x03"s +
                         kNak);
  EXPECT_TRUE(failed);
  EXPECT_EQ(protocol.Errors(), std::vector<std::string>{"error 14 sNotAbleToUploadMsg7"});
  EXPECT_EQ(texts.GetLine(7, 0), "");
}

TEST_F(Vek7xWire, SilentDisplayIsAskedThreeTimesWithEtxNakAckBetween) {
  std::uint8_t product = 0;
  const std::uint32_t start = ticks.Peek();
  EXPECT_FALSE(protocol.ReadProductType(product));
  // The length is 1 because a request without data holds only the command.
  const std::string request = "\x02\x01\x83\x03";
  // One byte follows each unanswered request, a different one each time, so three requests of four
  // bytes and three single bytes make 15.
  EXPECT_EQ(Sent(15), request + kEtx + request + kNak + request + kAck);
  EXPECT_EQ(protocol.lines,
            (std::vector<std::string>{"info sInfoReadingProductType", "info sNewDspTypeAttempt",
                                      "info sNewDspTypeAttempt", "error 8 sNotAbleToReadDspType"}));
  // Three waits of 3.2 s (polls up to the one past the deadline, each followed by its
  // 100 ms sleep) and three 2 s pauses.
  EXPECT_EQ(ticks.Peek() - start, 15600U);
  EXPECT_EQ(product, 0);
}

TEST_F(Vek7xWire, IdentificationNamesTheModelAndReportsItsRecord) {
  // Fields of fixed width: 16 bytes of model name filled up with zeros, 5 of document number, 3 of
  // version and 8 of date. The s suffix keeps the zeros in the string. The report drops the blanks
  // in name and date and writes version 123 as 1.23.
  const std::string record = "VEK-72 /N\0\0\0\0\0\0\0"s + "D4711" + "123" + "01 02 03";
  Answer(kAck + Frame(0x83, record));
  std::uint8_t product = 0;
  EXPECT_TRUE(protocol.ReadProductType(product));
  EXPECT_EQ(Sent(5), "\x02\x01\x83\x03"s + kAck);
  // The "/N" model has a number of its own, 10, next to the fixture's 9 for the plain VEK-72.
  EXPECT_EQ(product, 10);
  EXPECT_EQ(protocol.lines,
            (std::vector<std::string>{"info sInfoReadingProductType", "info sInfoFound",
                                      "info sInfoProductType VEK-72/N", "info sInfoVersion 1.23",
                                      "info sInfoDocDate 010203", "info sInfoDocNo D4711"}));
}

// Noise that reached the line before the link opened is not taken for part of a reply;
// a byte that comes between exchanges still is (nothing is purged there).
TEST_F(Vek7xWire, ByteWaitingBeforeTheLinkOpensDoesNotSpoilIdentification) {
  // SetUp has already opened the link, so it is closed first to let the noise arrive while nobody
  // listens.
  protocol.CloseLink();
  Answer("\xff");
  ASSERT_TRUE(protocol.OpenLink());
  const std::string record = "VEK-72 /N\0\0\0\0\0\0\0"s + "D4711" + "123" + "01 02 03";
  Answer(kAck + Frame(0x83, record));
  std::uint8_t product = 0;
  EXPECT_TRUE(protocol.ReadProductType(product));
  EXPECT_EQ(product, 10);

  // The same stray byte on an open link makes the reply two bytes long where one is expected, and
  // the command fails.
  Answer("\xff" + kAck);
  protocol.WriteText(0, failed);
  EXPECT_TRUE(failed);
}

TEST_F(Vek7xWire, SetupIsRepairedWhereTheDisplaySentNonsense) {
  struct Case {
    std::string sent;
    std::string stored;
  };
  // Only the first eight characters are repaired, each on its own. In "54    11" the blanks in
  // places 3 to 5 become "1E1", while the one in place 6 is valid and stays. In "541X1x2 " the X
  // in place 4 is kept, the small x becomes a blank and the 2 a 0.
  for (const Case& c :
       {Case{"A41E1 11", "541E1 11"}, Case{"54    11", "541E1 11"}, Case{"541X1x2 ", "541X1 0 "}}) {
    SCOPED_TRACE(c.sent);
    protocol.lines.clear();
    Answer(kAck + Frame(0x81, c.sent + std::string(24, '-')));
    protocol.ReadSetup(failed);
    EXPECT_EQ(Sent(5), "\x02\x01\x81\x03"s + kAck);
    // A repaired setup counts as read: it is acknowledged and stored, and the user only gets a
    // notice.
    EXPECT_FALSE(failed);
    EXPECT_EQ(texts.Setup, c.stored + std::string(24, '-'));
    EXPECT_EQ(protocol.lines, std::vector<std::string>{"info sInfoErrorInDispSetup"});
  }
}

TEST_F(Vek7xWire, SetupFrameOfTheWrongLengthIsNeitherStoredNorAnswered) {
  texts.Setup = "keep";
  // One character short of the 32 a setup has. Unlike the text with a wrong number, it gets no
  // NAK: only the four bytes of the request go out.
  Answer(kAck + Frame(0x81, std::string(31, '1')));
  protocol.ReadSetup(failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(Sent(4), "\x02\x01\x81\x03");
  EXPECT_EQ(texts.Setup, "keep");
  EXPECT_EQ(protocol.Errors(),
            std::vector<std::string>{"error 10 sNotAbleToReadSetup\r\nsReplyBrokenHint"});
}

TEST_F(Vek7xWire, RefusedSetupIsOnlyToldWhileAWrongByteOrSilenceIsAnError) {
  struct Case {
    std::string answer;
    bool failed;
    std::string line;
  };
  // The flag and the report are separate: a wrong byte is reported as an error yet leaves failed
  // false. The test does not reset the flag between rows, and the row that ends with it true comes
  // last.
  for (const Case& c : {Case{kNak, false, "info sInfoSetupNotAccepted"},
                        Case{"?", false, "error 11 sNotAbleToSaveSetup"},
                        Case{"", true, "error 11 sNotAbleToSaveSetup\r\nsReplyBrokenHint"}}) {
    protocol.lines.clear();
    if (!c.answer.empty()) {
      Answer(c.answer);
    }
    protocol.WriteSetup(failed);
    // 0x21 is 33, the command and the 32 characters of the setup.
    EXPECT_EQ(Sent(36), "\x02\x21\x85"s + texts.Setup + "\x03");
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(protocol.lines, std::vector<std::string>{c.line});
  }
}

TEST_F(Vek7xWire, TextParametersCarryOneByteForEveryText) {
  texts.SetProduct(45, texts.LineWidth); // VEK-91: texts 0 to 199, alarm flags
  // The last text is marked, so a frame that stops one text short or is shifted by one fails.
  texts.SetAlarm(199, true);
  Answer(kAck);
  protocol.WriteTextParameters(failed);
  const std::string sent = Sent(204);
  ASSERT_EQ(sent.size(), 204U);
  // 0xC9 is 201, the command and one byte for each of the 200 texts. A text without flags is 0x80,
  // and the alarm adds 0x02, hence the 0x82 at the end.
  EXPECT_EQ(sent.substr(0, 3), "\x02\xC9\x87");
  EXPECT_EQ(sent.substr(3, 199), std::string(199, '\x80'));
  EXPECT_EQ(sent.substr(202), "\x82\x03");
  EXPECT_FALSE(failed);
}

TEST_F(Vek7xWire, TextParametersAreReadOnlyFromAWellFormedFrame) {
  std::string flags(190, '\x80');
  // 0x83 is 0x80 with the print bit 0x01 and the alarm bit 0x02.
  flags[3] = '\x83';
  Answer(kAck + Frame(0x86, flags));
  protocol.ReadTextParameters(failed);
  EXPECT_EQ(Sent(5), "\x02\x01\x86\x03"s + kAck);
  EXPECT_TRUE(texts.GetPrint(3) && texts.GetAlarm(3));

  // One flag is missing, but a byte behind the frame brings the reply to the same 195 bytes as a
  // good one. The number of bytes alone does not give it away; the frame's length byte and its end
  // byte do, and the answer is NAK.
  Answer(kAck + Frame(0x86, flags.substr(1)) + "\x80");
  protocol.ReadTextParameters(failed);
  EXPECT_EQ(Sent(5), "\x02\x01\x86\x03"s + kNak);
  EXPECT_TRUE(failed);
  EXPECT_EQ(protocol.Errors(), std::vector<std::string>{"error 12 sNotAbleToLoadTextPar"});
}

TEST_F(Vek7xWire, ModelWithoutPrintOrAlarmHasNoTextParameters) {
  texts.SetProduct(5, texts.LineWidth); // VEK-70
  // Set beforehand to show that both methods return without touching the flag, sending a byte or
  // reporting anything.
  failed = true;
  protocol.WriteTextParameters(failed);
  protocol.ReadTextParameters(failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(Sent(0), "");
  EXPECT_TRUE(protocol.lines.empty());
}

TEST_F(Vek7xWire, ClockIsSetWithUnitsBeforeTens) {
  Answer(kAck);
  protocol.SetClock(
      {.year = 2024, .month = 3, .day = 3, .hour = 14, .minute = 7, .second = 59, .dayOfWeek = 7},
      failed);
  // Minute 07 is sent as "70", hour 14 as "41", day and month 3 each as "30", year 24 as "42", and
  // the weekday 7 as it is. The seconds and the century are not sent.
  EXPECT_EQ(Sent(15), "\x02\x0C\x89"
                      "70413030427\x03"s);
  EXPECT_FALSE(failed);
  // Success also goes through the error notification, with a code of its own, so a recorded error
  // line here does not mean failure.
  EXPECT_EQ(protocol.lines, std::vector<std::string>{"error 16 sTimeDownloaded"});

  protocol.lines.clear();
  protocol.SetClock({}, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(protocol.lines,
            std::vector<std::string>{"error 15 sTimeDownloadError\r\nsReplyBrokenHint"});
}

TEST_F(Vek7xWire, ClockIsReadFromUnitsFirstDigits) {
  Answer(kAck + Frame(0x88, "70413030427"));
  ClockTime time;
  protocol.ReadClock(time, failed);
  EXPECT_EQ(Sent(5), "\x02\x01\x88\x03"s + kAck);
  EXPECT_FALSE(failed);
  // The year stays at two digits, and the seconds are 0 because the reply holds none.
  EXPECT_EQ(
      time,
      (ClockTime{
          .year = 24, .month = 3, .day = 3, .hour = 14, .minute = 7, .second = 0, .dayOfWeek = 7}));

  // The right digits under another command's number. Nothing is sent in reply, and the time read
  // before is cleared so that the caller cannot take it for a new reading.
  Answer(kAck + Frame(0x81, "70413030427"));
  protocol.ReadClock(time, failed);
  EXPECT_EQ(Sent(4), "\x02\x01\x88\x03");
  EXPECT_TRUE(failed);
  EXPECT_EQ(time, ClockTime{});
}

TEST_F(Vek7xWire, ReplyAlreadyWaitingStillCostsOnePoll) {
  Answer(kAck);
  const std::uint64_t before = ticks.Slept();
  protocol.WriteText(0, failed);
  // The wait pauses once for 100 ms even when the reply is complete at the first look.
  EXPECT_EQ(ticks.Slept() - before, 100U);
}

TEST_F(Vek7xWire, ReplyLongerThanExpectedRunsIntoTheDeadline) {
  // A single byte is expected. With two waiting the length never fits, so the acknowledgement in
  // front does not end the wait early.
  Answer(kAck + "!");
  const std::uint32_t start = ticks.Peek();
  protocol.WriteText(0, failed);
  EXPECT_TRUE(protocol.TimedOut());
  EXPECT_TRUE(failed);
  EXPECT_EQ(protocol.LastReply(), kAck);
  EXPECT_EQ(ticks.Peek() - start, 3200U);
}

TEST_F(Vek7xWire, DeadlineAcrossTheTickWrapStillWaitsItsFullLength) {
  // The tick counter wraps to 0 about a second into the wait, and the deadline falls near 2199. A
  // plain comparison of the two values would end the wait at once, whereas an unsigned difference
  // still gives the true time passed.
  ticks.Set(0xFFFFFFFFU - 1000U);
  const std::uint32_t start = ticks.Peek();
  protocol.WriteText(0, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(static_cast<std::uint32_t>(ticks.Peek() - start), 3200U);
}

TEST_F(Vek7xWire, UnpluggedAdapterRaisesOutOfTheCommand) {
  line.Hangup();
  // A lost line is thrown and not put into the failed flag, so a caller has to handle both.
  EXPECT_THROW(protocol.WriteText(0, failed), EComPort);
}

// A fake clock that records every sleep and, at the first, lays the rest of a reply on
// the line, as a display still sending would.
class DeliveringTicks : public test::FakeTicks {
public:
  // The total counts the bytes that must be waiting once the rest has arrived, those sent before
  // included. The pseudo-terminal is held by reference and has to outlive the clock.
  DeliveringTicks(test::PtyPair& pty, std::string rest, std::size_t total)
      : m_pty(pty), m_rest(std::move(rest)), m_total(total) {}
  void Sleep(std::uint32_t ms) override {
    sleeps.push_back(ms);
    if (!m_rest.empty()) {
      m_pty.Send(m_rest);
      m_rest.clear();
      // Waits in real time until the bytes have crossed the pseudo-terminal. Otherwise the fake
      // sleep would return first and the protocol could look before they are there.
      EXPECT_TRUE(m_pty.WaitForSlaveInput(m_total));
    }
    FakeTicks::Sleep(ms);
  }
  std::vector<std::uint32_t> sleeps;

private:
  test::PtyPair& m_pty;
  std::string m_rest;
  std::size_t m_total;
};

// Three bytes missing at 1200 baud, 11 bits a byte, take 27.5 ms: the wait sleeps that
// long (and 2 ms more, lest it look just before the last byte) rather than a whole 100 ms
// poll step, then makes its 100 ms pause.
TEST(Vek7xReceive, RestOfAReplyIsAwaitedForItsTimeOnTheLine) {
  test::KeyCatalog catalog;
  test::PtyPair pty;
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog.Strings()};
  texts.SetProduct(9, 20);
  // 48 bytes: the acknowledgement and a frame of 47. The last three are held back for the clock to
  // deliver.
  const std::string reply = kAck + Frame(0x80, "007" + std::string(40, 'x'));
  DeliveringTicks ticks{pty, reply.substr(reply.size() - 3), reply.size()};
  test::RecordingVek7x protocol{ComPortNumbered(0), texts, ui, catalog.Strings(), ticks};
  protocol.SerialPort().SetDevicePath(pty.SlavePath());
  ASSERT_TRUE(protocol.OpenLink());
  pty.Send(reply.substr(0, reply.size() - 3));
  // All 45 bytes must have arrived before the read starts, or more than three would be missing at
  // its first look and the sleep would be longer.
  ASSERT_TRUE(pty.WaitForSlaveInput(reply.size() - 3));
  // Starts as true, so ReadText must clear it on success.
  bool failed = true;
  protocol.ReadText(7, failed);
  EXPECT_FALSE(failed);
  // 27.5 ms and 2 ms more make 29.5, rounded up to 30.
  EXPECT_EQ(ticks.sleeps, (std::vector<std::uint32_t>{30, 100}));
}

TEST(Vek7xLink, ClosedPortIsReportedWithItsIndexAndOpenFailureWithTheReason) {
  test::KeyCatalog catalog;
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog.Strings()};
  test::FakeTicks ticks;
  test::RecordingVek7x protocol{ComPortNumbered(2), texts, ui, catalog.Strings(), ticks};
  protocol.SerialPort().SetDevicePath("/nonexistent/tty");
  // Neither call throws: the closed port and the failed opening both come back as false with a
  // recorded error.
  EXPECT_FALSE(protocol.CheckLink());
  EXPECT_FALSE(protocol.OpenLink());
  ASSERT_EQ(protocol.lines.size(), 2U);
  EXPECT_EQ(protocol.lines[0], "error 7 sComXNotInstalled 2");
  // Only the start is compared, since the reason that follows is worded by the system.
  EXPECT_EQ(
      protocol.lines[1].rfind("error 17 sNotAbleToOpenComPort\r\nUnable to open com port: ", 0), 0U)
      << protocol.lines[1];
}

} // namespace
} // namespace dz
