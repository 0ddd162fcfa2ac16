// What a transfer error tells the user: the port as they named it and what to look at,
// on a real pseudo-terminal with nothing answering or held by another program; and a stop
// asked while the display is awaited ends the run as stopped, not as failed.

#include "comm/display_job.h"

#include "comm/port_holder.h"
#include "common/format.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/unattended_ui.h"
#include "support/child_process.h"
#include "support/fake_ticks.h"
#include "support/pty_pair.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace dz {
namespace {

using namespace std::chrono_literals;

class RecordedEvents final : public JobEvents {
public:
  std::vector<std::string> errors;
  bool stop = false;

  void Info(std::string_view /*line*/) override {}
  void Error(std::string_view text, int /*code*/) override { errors.emplace_back(text); }
  void Progress(int /*index*/, int /*count*/) override {}
  bool StopRequested() override { return stop; }
};

class PortErrors : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  JobResult Run(const DisplayPort& port, JobKind kind) {
    const JobPlace place{port, ui, catalog, ticks, events};
    TTdTexts texts{ui, catalog};
    return RunDisplayJob(place, kind, texts);
  }

  std::string Text(std::string_view key, std::initializer_list<FormatArg> args) const {
    return ExpandLineBreaks(catalog.LookupFormat(key, args));
  }

  NationalStringList catalog;
  UnattendedUi ui{[](std::string_view) {}};
  test::FakeTicks ticks;
  RecordedEvents events;
  test::PtyPair pty;
};

TEST_F(PortErrors, SilentDisplayNamesThePortAsGivenAndWhatToCheck) {
  for (const std::string name : {"COM2", "/dev/serial/by-id/usb-FTDI_A1-if00-port0"}) {
    SCOPED_TRACE(name);
    events.errors.clear();
    const JobResult result = Run({name, pty.SlavePath()}, JobKind::Detect);
    EXPECT_EQ(result.outcome, TransferOutcome::Failed);
    ASSERT_EQ(events.errors.size(), 1U);
    const std::string& error = events.errors[0];
    EXPECT_EQ(error, Text("sNotAbleToReadDspType", {name}));
    EXPECT_NE(error.find("The display on " + name + " did not answer"), std::string::npos);
    for (const char* check : {"switched on", "cable", "connected to this port", "models"}) {
      EXPECT_NE(error.find(check), std::string::npos) << check;
    }
  }
}

TEST_F(PortErrors, SilentClockNamesThePortAndTheCable) {
  const JobResult result = Run({"Hall 3", pty.SlavePath()}, JobKind::SetClock);
  EXPECT_EQ(result.outcome, TransferOutcome::Failed);
  ASSERT_EQ(events.errors.size(), 1U);
  EXPECT_EQ(events.errors[0], Text("sTimeDownloadError", {std::string{"Hall 3"}}) + "\r\n" +
                                  catalog.Lookup("sReplyBrokenHint"));
}

// The holder locks the device as this program does, so the port reports it busy.
TEST_F(PortErrors, BusyPortNamesTheProgramThatHoldsIt) {
  test::Child holder{{"/usr/bin/python3", "-c",
                      "import fcntl, os, sys, time\n"
                      "fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)\n"
                      "fcntl.flock(fd, fcntl.LOCK_EX)\n"
                      "print('holding', flush=True)\n"
                      "time.sleep(60)\n",
                      pty.SlavePath()}};
  ASSERT_TRUE(holder.WaitForOutput("holding", 10s)) << holder.Err();

  const std::optional<PortHolder> found = FindPortHolder(pty.SlavePath());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->program, "python3");
  EXPECT_EQ(found->pid, holder.Pid());

  const JobResult result = Run({"COM4", pty.SlavePath()}, JobKind::Detect);
  EXPECT_EQ(result.outcome, TransferOutcome::Failed);
  EXPECT_FALSE(result.linkOpened);
  ASSERT_EQ(events.errors.size(), 1U);
  const std::string& error = events.errors[0];
  EXPECT_EQ(error.rfind(Text("sNotAbleToOpenComPort", {std::string{"COM4"}}), 0), 0U) << error;
  EXPECT_NE(error.find(Text("sPortHeldBy",
                            {std::string{"python3"}, static_cast<long long>(holder.Pid())})),
            std::string::npos)
      << error;
}

// A device nobody else holds, or no device at all, gets no guess about a holder.
TEST_F(PortErrors, NoHolderIsNamedWhereNoneCanBeSeen) {
  EXPECT_FALSE(FindPortHolder(pty.SlavePath()).has_value());
  EXPECT_FALSE(FindPortHolder("/nonexistent/ttyUSB9").has_value());
  const JobResult result = Run({"COM5", "/nonexistent/ttyUSB9"}, JobKind::Detect);
  ASSERT_EQ(events.errors.size(), 1U);
  EXPECT_EQ(events.errors[0].find("in use by"), std::string::npos) << events.errors[0];
  EXPECT_EQ(result.outcome, TransferOutcome::Failed);
}

// Ctrl-C in the command-line tool or the window's Stop while the display is awaited.
TEST_F(PortErrors, StopWhileAwaitingTheDisplayEndsAsStoppedWithoutAnError) {
  events.stop = true;
  for (const JobKind kind :
       {JobKind::Detect, JobKind::ReadClock, JobKind::SetClock, JobKind::Read, JobKind::Write}) {
    SCOPED_TRACE(static_cast<int>(kind));
    events.errors.clear();
    EXPECT_EQ(Run({"COM2", pty.SlavePath()}, kind).outcome, TransferOutcome::Stopped);
    EXPECT_TRUE(events.errors.empty()) << events.errors.front();
  }
}

} // namespace
} // namespace dz
