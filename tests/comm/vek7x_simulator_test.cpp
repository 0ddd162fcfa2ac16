// Whole transfers and the line's faults against the display simulator on a pseudo-terminal.
// The protocol runs on a fake clock that gives the simulator real time to answer, so
// deadlines cost tenths of a second instead of seconds.

#include "vek7x_fixture.h"

#include "sim/display_simulator.h"
#include "support/scripted_ui.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dz {
namespace {

using Lines = std::vector<std::string>;

// The lookup result is dereferenced unchecked, so pass only products for which the simulator has a
// model.
sim::DisplayModel Model(std::uint8_t productIndex) {
  return *sim::ModelOfProduct(productIndex);
}

// The display takes the last bytes on its own thread: give it a moment to count them.
bool Eventually(const std::function<bool()>& condition) {
  // Waits at most 200 times 5 ms, about one second, and returns as soon as the condition holds.
  // The condition is asked once more at the end, so a change during the last pause still counts.
  for (int i = 0; i < 200 && !condition(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

// A collection that uses every kind of character, a setup of its own and some flags.
void FillTexts(TTdTexts& texts, std::uint8_t productIndex) {
  // Emptying comes first, so a test may fill the same collection again in a loop without texts
  // piling up.
  texts.Clear();
  texts.SetProduct(productIndex, ProductRecord(productIndex).LineWidth);
  for (int t = 0; t <= ProductRecord(productIndex).MaxTextNumber; ++t) {
    texts.AddText("Text " + std::to_string(t) + " ^1^2:^3^4\r#A#F \x86\x94 " +
                  std::to_string(t * 7));
    // The two divisors give every combination of flags: text 0 has both, 1 has neither, 3 only the
    // alarm and 5 only the print flag. Swapped or shifted flags therefore show up in a comparison.
    texts.SetAlarm(t, t % 3 == 0);
    texts.SetPrint(t, t % 5 == 0);
  }
  // A setup the display would give back unrepaired.
  texts.Setup = "541E1 11" + std::string(24, '.');
  texts.SetSetupValue(kSetupFont, '7');
  texts.SetSetupValue(kSetupLightLevel, '2');
  texts.SetSetupValue(kSetupKeyFeedback, '0');
  // Marks the setup as complete, so a write sends it as it stands instead of first reading the
  // display's own and merging the two.
  texts.SetupFromDisplay = true;
}

class Vek7xSimulator : public ::testing::Test {
protected:
  void StartDisplay(std::uint8_t productIndex, sim::Faults faults = {}) {
    // May be called several times in one test: each call brings a new display with an empty log
    // and a new device path, so the protocol's port must be pointed at it again.
    display = std::make_unique<sim::DisplaySimulator>(
        sim::SimOptions{.model = Model(productIndex), .faults = faults});
    display->Start();
    protocol.SerialPort().SetDevicePath(display->DevicePath());
    // The fake clock watches the bytes waiting at this one port. A test that talks through another
    // protocol object must move the watch to that object's port.
    ticks.Watch(test::WaitingAt(protocol.SerialPort()));
  }
  TransferOutcome Download() {
    return protocol.RunOnLink([this] { return protocol.DownloadTexts(); });
  }
  TransferOutcome Upload() {
    return protocol.RunOnLink([this] { return protocol.UploadTexts(); });
  }
  std::vector<std::uint8_t> Commands() const { return display->Log().commands; }
  int CommandCount(std::uint8_t command) const {
    // One copy is taken and counted, since two calls to Commands() would give begin and end
    // iterators of different vectors.
    const auto commands = Commands();
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
  }

  test::KeyCatalog catalog;
  test::PacedTicks ticks;
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog.Strings()};
  test::RecordingVek7x protocol{ComPortNumbered(0), texts, ui, catalog.Strings(), ticks};
  std::unique_ptr<sim::DisplaySimulator> display;
};

class RoundTrip : public Vek7xSimulator, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(RoundTrip, TextsWrittenAreReadBackWithSetupAndFlags) {
  const std::uint8_t product = GetParam();
  const TProductRecord& row = ProductRecord(product);
  StartDisplay(product);
  FillTexts(texts, product);
  ASSERT_EQ(Download(), TransferOutcome::Done) << ::testing::PrintToString(protocol.Errors());

  // Reading back into a second collection through a second protocol object means that nothing left
  // over from the write can make the comparison pass.
  TTdTexts readBack{ui, catalog.Strings()};
  // Only the line width is set here; the model index is left alone and has to come from the
  // display's identification.
  readBack.SetProduct(readBack.ProductIndex, row.LineWidth);
  test::RecordingVek7x reader{ComPortNumbered(0), readBack, ui, catalog.Strings(), ticks};
  reader.SerialPort().SetDevicePath(display->DevicePath());
  ticks.Watch(test::WaitingAt(reader.SerialPort()));
  ASSERT_EQ(reader.RunOnLink([&] { return reader.UploadTexts(); }), TransferOutcome::Done)
      << ::testing::PrintToString(reader.Errors());

  EXPECT_EQ(readBack.ProductIndex, product);
  EXPECT_EQ(readBack.Setup, texts.Setup);
  for (int t = 0; t <= row.MaxTextNumber; ++t) {
    ASSERT_EQ(readBack.GetEditLine(t, 0), texts.GetEditLine(t, 0)) << "text " << t;
    ASSERT_EQ(readBack.GetEditLine(t, 1), texts.GetEditLine(t, 1)) << "text " << t;
  }
  const bool hasParameters = row.HasPrint || row.HasAlarm;
  const auto flagsEnd = texts.TextFlags.begin() + row.MaxTextNumber + 1;
  // Models with neither flag get no parameter commands, so the flags read back must differ from
  // those FillTexts set. For such a model an equal result would be the failure.
  EXPECT_EQ(std::equal(texts.TextFlags.begin(), flagsEnd, readBack.TextFlags.begin()),
            hasParameters);
  // One write (0x87) and one read (0x86) of the parameters make 2, or 0 for a model without flags.
  // Each text costs exactly one 0x84 and one 0x80, for example 100 of each on the VEK-70, so a
  // repeated or skipped text is noticed.
  EXPECT_EQ(CommandCount(0x87) + CommandCount(0x86), hasParameters ? 2 : 0);
  EXPECT_EQ(CommandCount(0x84), row.MaxTextNumber + 1);
  EXPECT_EQ(CommandCount(0x80), row.MaxTextNumber + 1);
}

// VEK-72 (190 texts, alarm flags), VEK-70 (100 texts, no flags), VEK-91 (24 characters).
INSTANTIATE_TEST_SUITE_P(Models, RoundTrip, ::testing::Values(9, 5, 45));

// Texts 0 to 7 are sent before the refusal ends the loop, hence eight 0x84 commands. The flags
// command 0x87 still follows as the last one. The closing of the port logs the final line, so the
// stop message is the one before it.
TEST_F(Vek7xSimulator, DisplayThatRefusesOneTextEndsTheTextsButGetsTheFlags) {
  StartDisplay(9, {.nakText = 7});
  FillTexts(texts, 9);
  EXPECT_EQ(Download(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.Errors(), Lines{"error 9 sNotAbleToDownloadMsg 7 COM1"});
  EXPECT_EQ(CommandCount(0x84), 8);
  EXPECT_TRUE(Eventually([&] { return Commands().back() == 0x87; }));
  EXPECT_EQ(protocol.lines.at(protocol.lines.size() - 2), "info sStoppedAfter")
      << "a failed write says how far it came, never that it finished";
}

// A refused setup is told as an info line and not as an error, and all 100 texts still go out. The
// outcome is Failed all the same, so success cannot be judged from an empty error list.
TEST_F(Vek7xSimulator, RefusedSetupIsToldAndTheTextsStillGo) {
  StartDisplay(5, {.nakCommand = 0x85});
  FillTexts(texts, 5);
  EXPECT_EQ(Download(), TransferOutcome::Failed);
  EXPECT_TRUE(protocol.Errors().empty());
  EXPECT_NE(std::find(protocol.lines.begin(), protocol.lines.end(), "info sInfoSetupNotAccepted"),
            protocol.lines.end());
  EXPECT_EQ(CommandCount(0x84), 100);
}

// A setup from a file holds positions 1, 2, 7 and 8 only: the display's own values stay
// in the others. A setup read from a display goes back as it is.
TEST_F(Vek7xSimulator, SetupPositionsTheFileDoesNotHoldKeepTheDisplaysValues) {
  StartDisplay(9);
  sim::DisplayMemory memory = display->Memory();
  memory.setup = "735O2 10" + std::string(22, ' ') + "xy";
  display->SetMemory(memory);
  // Keeps only the setup commands, read (0x81) and write (0x85), in the order they arrived.
  const auto setupCommands = [&] {
    std::vector<std::uint8_t> setup;
    std::ranges::copy_if(Commands(), std::back_inserter(setup),
                         [](std::uint8_t c) { return c == 0x81 || c == 0x85; });
    return setup;
  };

  texts.Clear(); // as after a file load: only the file's positions are the user's
  texts.SetProduct(9, 20);
  texts.SetSetupValue(kSetupFont, '2');
  texts.SetSetupValue(kSetupTextFeedback, '0');
  const std::string own = texts.Setup;
  ASSERT_EQ(Download(), TransferOutcome::Done) << ::testing::PrintToString(protocol.Errors());
  // Positions count from 1. The '2' in position 1 and the '4' in position 2 come from the
  // collection, while "5O2" in positions 3 to 5 and the closing "xy" are the display's. The merge
  // is made for sending only: the collection's own setup must stay as it was.
  EXPECT_EQ(display->Memory().setup, "245O2 10" + std::string(22, ' ') + "xy");
  EXPECT_EQ(setupCommands(), (std::vector<std::uint8_t>{0x81, 0x85}));
  EXPECT_EQ(texts.Setup, own);

  ASSERT_EQ(Upload(), TransferOutcome::Done);
  EXPECT_TRUE(texts.SetupFromDisplay);
  // Position 5 is not among those a file holds. The change reaches the display, '2' becoming '3',
  // only because the preceding read marked the whole setup as the display's.
  texts.SetSetupValue(5, '3');
  ASSERT_EQ(Download(), TransferOutcome::Done);
  EXPECT_EQ(display->Memory().setup, "245O3 10" + std::string(22, ' ') + "xy");
  // The read asked for the setup once; the second write asks for it no more.
  EXPECT_EQ(setupCommands(), (std::vector<std::uint8_t>{0x81, 0x85, 0x81, 0x85}));
}

// Without the display's setup there is nothing to merge into, so the run ends before any setup,
// text or flags command goes out.
TEST_F(Vek7xSimulator, DisplayThatDoesNotGiveItsSetupGetsNothing) {
  StartDisplay(5, {.nakCommand = 0x81});
  texts.Clear();
  texts.SetProduct(texts.ProductIndex, 20);
  EXPECT_EQ(Download(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.Errors(), Lines{"error 10 sNotAbleToReadSetup\r\nsReplyBrokenHint"});
  EXPECT_EQ(CommandCount(0x85) + CommandCount(0x84) + CommandCount(0x87), 0);
}

// The very first reply is rejected: the protocol answers it with a single NAK and ends the read
// without asking again. The link is opened by hand here, so the port is still open while the
// display counts that NAK.
TEST_F(Vek7xSimulator, ReplyWithTheWrongTextNumberEndsTheRead) {
  StartDisplay(5, {.wrongTextNumber = true});
  ASSERT_TRUE(protocol.OpenLink());
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Failed);
  EXPECT_TRUE(Eventually([&] { return display->Log().naks == 1; }));
  EXPECT_EQ(protocol.Errors(), Lines{"error 14 sNotAbleToUploadMsg0"});
}

TEST_F(Vek7xSimulator, MalformedIdentificationIsAskedAgainUpToItsBound) {
  struct Case {
    int badReplies;
    bool identified;
  };
  // Three bad replies are each answered with a NAK and the fourth reply is accepted. At the bound
  // the protocol gives up with error 8. Starting from product 5 makes both results visible: it
  // turns to 9 on success and stays 5 on failure.
  for (const Case& c : {Case{3, true}, Case{TVek7x::kMaxMalformedIdentifyReplies, false}}) {
    SCOPED_TRACE(c.badReplies);
    protocol.lines.clear();
    StartDisplay(9, {.badIdentifyReplies = c.badReplies});
    texts.SetProduct(5, texts.LineWidth);
    ASSERT_TRUE(protocol.OpenLink());
    EXPECT_EQ(protocol.IdentifyDisplay(), c.identified);
    EXPECT_TRUE(Eventually([&] { return display->Log().naks == c.badReplies; }))
        << display->Log().naks;
    protocol.CloseLink();
    EXPECT_EQ(texts.ProductIndex, c.identified ? 9 : 5);
    EXPECT_EQ(protocol.Errors(), c.identified ? Lines{} : Lines{"error 8 sNotAbleToReadDspType"});
  }
}

TEST_F(Vek7xSimulator, DisplayFallingSilentMidwayFailsThatTextAndTheFlags) {
  StartDisplay(9);
  FillTexts(texts, 9);
  // Progress is announced before a text is sent, so text 5 is the first to meet silence. The flags
  // are tried even then and fail with their own report, which gives two errors in a fixed order.
  protocol.onProgress = [this](int text) {
    if (text == 5) {
      display->SetFaults({.silent = true});
    }
  };
  EXPECT_EQ(Download(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.Errors(), (Lines{"error 9 sNotAbleToDownloadMsg 5 COM1\r\nsReplyBrokenHint",
                                      "error 13 sNotAbleToSaveTextPar\r\nsReplyBrokenHint"}));
}

// Unlike silence, a lost line breaks off the whole run: one error with code 18 and no separate
// report for the text or the flags. The closing line must still come last, with the device path of
// the display started in this pass.
TEST_F(Vek7xSimulator, LineDroppedMidTransferEndsTheRunInOrder) {
  for (const bool upload : {false, true}) {
    SCOPED_TRACE(upload ? "read" : "write");
    protocol.lines.clear();
    StartDisplay(9, {.dropAfterTexts = 5});
    FillTexts(texts, 9);
    EXPECT_EQ(upload ? Upload() : Download(), TransferOutcome::Failed);
    ASSERT_EQ(protocol.Errors().size(), 1U);
    EXPECT_EQ(protocol.Errors()[0].rfind("error 18 ", 0), 0U) << protocol.Errors()[0];
    EXPECT_EQ(protocol.lines.back(), "info sInfoClosingComX 1 (" + display->DevicePath() + ")");
    EXPECT_FALSE(protocol.SerialPort().IsOpen());
  }
}

TEST_F(Vek7xSimulator, ClockIsSetAndReadBack) {
  StartDisplay(9);
  ASSERT_TRUE(protocol.OpenLink());
  // Starts as true so that the check below proves SetClock itself clears the flag.
  bool failed = true;
  protocol.SetClock(
      {.year = 2031, .month = 12, .day = 24, .hour = 18, .minute = 59, .dayOfWeek = 3}, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(display->Clock(),
            (sim::ClockValue{
                .year = 31, .month = 12, .day = 24, .hour = 18, .minute = 59, .weekday = 3}));
  ClockTime time;
  protocol.ReadClock(time, failed);
  EXPECT_FALSE(failed);
  // The display keeps two digits of the year, so 2031 is stored as 31 and read back as 31;
  // ReadClock does not add the century.
  EXPECT_EQ(time.year, 31);
  EXPECT_EQ(time.day, 24);
  EXPECT_EQ(time.dayOfWeek, 3);
}

} // namespace
} // namespace dz
