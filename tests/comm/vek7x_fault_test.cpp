// A display that floods the line with garbage: every procedure still ends, fails with a
// report instead of taking garbage for an answer, closes the port, and leaves the
// collection as it was. The flood comes from a thread at full speed on the master side of
// a pseudo-terminal; the protocol runs on a fake clock, so its deadlines cost no real time.

#include "vek7x_fixture.h"

#include "support/line_flood.h"
#include "support/pty_pair.h"
#include "support/scripted_ui.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace dz {
namespace {

class FloodedLine : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(catalog.Opened());
    protocol.SerialPort().SetDevicePath(pty.SlavePath());
    texts.SetProduct(9, ProductRecord(9).LineWidth); // VEK-72: texts, setup, flags and a clock
    texts.AddText("keep me\r#1^2");
    texts.Setup = "541E1 11" + std::string(24, '.');
  }

  test::KeyCatalog catalog;
  test::PtyPair pty;
  test::FakeTicks ticks;
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog.Strings()};
  test::RecordingVek7x protocol{ComPortNumbered(0), texts, ui, catalog.Strings(), ticks};
};

TEST_F(FloodedLine, EveryProcedureEndsWithAReportAndTheCollectionKept) {
  const test::LineFlood flood(pty.MasterFd());
  // Opening the port costs next to nothing: without this the procedures could all end on
  // the fake clock before the flood's first byte.
  for (int i = 0; i < 2000 && flood.Sent() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(flood.Sent(), 0U);
  const std::pair<const char*, std::function<TransferOutcome()>> procedures[] = {
      {"read", [this] { return protocol.UploadTexts(); }},
      {"write", [this] { return protocol.DownloadTexts(); }},
      {"identify",
       [this] {
         return protocol.IdentifyDisplay() ? TransferOutcome::Done : TransferOutcome::Failed;
       }},
      {"clock",
       [this] {
         ClockTime time;
         bool failed = false;
         protocol.ReadClock(time, failed);
         return failed ? TransferOutcome::Failed : TransferOutcome::Done;
       }},
  };
  for (const auto& [name, procedure] : procedures) {
    SCOPED_TRACE(name);
    protocol.lines.clear();
    protocol.errorCodes.clear();
    const std::uint32_t start = ticks.Peek();
    EXPECT_EQ(protocol.RunOnLink(procedure), TransferOutcome::Failed);
    if (std::string_view{name} != "clock") { // a clock reading fails without a report
      EXPECT_FALSE(protocol.Errors().empty());
    }
    EXPECT_FALSE(protocol.SerialPort().IsOpen());
    // Three identification attempts, each a deadline and a pause, bound every run.
    EXPECT_LT(ticks.Peek() - start, 60'000U);
    EXPECT_EQ(texts.Count(), 1);
    EXPECT_EQ(texts.GetEditLine(0, 0), "keep me");
    EXPECT_EQ(texts.ProductIndex, 9);
  }
  EXPECT_GT(flood.Sent(), 0U);
}

} // namespace
} // namespace dz
