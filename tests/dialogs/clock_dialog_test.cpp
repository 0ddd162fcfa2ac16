// The clock dialog against the simulated display, and the texts it shows.

#include "dialog_fixture.h"

#include "dialogs/clock_dialog.h"
#include "dialogs/clock_text.h"
#include "dialogs/display_job_thread.h"

#include <QApplication>
#include <QLineEdit>

namespace dz::test {
namespace {

const ClockFormats kFormats = MakeClockFormats("dd.MM.yyyy", "HH:mm:ss");

class ClockTextTest : public ::testing::Test {
protected:
  ClockTextTest() { catalog.Open("English", DefaultCatalogPath()); }
  NationalStringList catalog;
};

TEST_F(ClockTextTest, DisplayReadingsAreShownWithTheirCenturyAndWeekday) {
  struct Case {
    ClockTime reading;
    const char* text;
  };
  const Case cases[] = {
      {{95, 12, 31, 23, 59, 0, 7}, "31.12.2095 23:59:00 Sunday"},
      {{96, 1, 2, 3, 4, 0, 2}, "02.01.1996 03:04:00 Tuesday"},
      {{24, 2, 29, 0, 0, 0, 9}, "29.02.2024 00:00:00 weekday 9"}, // day of week as sent
      {{24, 2, 29, 0, 0, 0, 0}, "29.02.2024 00:00:00 weekday 0"},
      {{23, 13, 5, 10, 7, 0, 1}, "Date/Time error : 2023.13.5 10:07:00"},
      {{23, 2, 30, 24, 60, 0, 1}, "Date/Time error : 2023.02.30 24:60:00"},
      {{23, 2, 0, 1, 2, 0, 1}, "Date/Time error : 2023.02. 01:02:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayClockText(c.reading, kFormats, catalog).toStdString(), c.text);
  }
}

TEST_F(ClockTextTest, ComputerTimeIsTakenInOneReading) {
  const QDateTime now(QDate(2023, 12, 31), QTime(23, 59, 59));
  EXPECT_EQ(ClockTimeOf(now), (ClockTime{23, 12, 31, 23, 59, 59, 7}));
  EXPECT_EQ(ComputerClockText(now, kFormats, catalog).toStdString(), "31.12.2023 23:59:59 Sunday");
  EXPECT_EQ(MakeClockFormats("M/d/yy", "h:mm:ss AP").timeSeparator, ":");
  EXPECT_EQ(MakeClockFormats("M/d/yy", "h:mm:ss AP").dateSeparator, "/");
  EXPECT_FALSE(SystemClockFormats().longTime.contains('t')) << "no time zone in the clock";
}

class ClockDialogTest : public DialogFixture {
protected:
  QLineEdit& Field(const char* name) { return *dialog.findChild<QLineEdit*>(name); }
  QPushButton& Button(const char* name) { return *dialog.findChild<QPushButton*>(name); }

  // The computer's clock as the dialog reads it.
  QDateTime now{QDate(2024, 3, 5), QTime(14, 27, 30)};
  TClockDialog dialog{ui, texts.Catalog(), nullptr, ticks, [this] { return now; }};
};

TEST_F(ClockDialogTest, ShowsBothClocksAndSetsTheDisplaysFromTheComputer) {
  dialog.SetFormats(kFormats);
  sim.SetClock({23, 7, 8, 9, 10, 6});
  const QString shownAtOpen = DisplayClockText({23, 7, 8, 9, 10, 0, 6}, kFormats, catalog);
  const QString shownAfterSet = DisplayClockText({24, 3, 5, 14, 27, 0, 2}, kFormats, catalog);
  QString seenAtOpen;
  int stage = 0;
  // The exchanges answer later, on the window thread: each stage waits for the last one.
  ModalDriver driver([&] {
    QLineEdit& displayField = Field("EditCurrentNodeTime");
    switch (stage) {
    case 0:
      if (!dialog.isVisible() || displayField.text().isEmpty() ||
          displayField.text() == Text("sReadingTime")) {
        return false;
      }
      seenAtOpen = displayField.text();
      EXPECT_EQ(dialog.windowTitle(), Text("sClockDlgCaption"));
      Button("ButtonTransmitWindowTime").click();
      stage = 1;
      return false;
    case 1:
      if (!Button("ButtonTransmitWindowTime").isEnabled()) {
        return false;
      }
      now = now.addSecs(1); // second 31: the timer reads the display again
      dialog.Timer1Timer();
      EXPECT_EQ(Field("EditCurrentWindowsTime").text(), ComputerClockText(now, kFormats, catalog));
      stage = 2;
      return false;
    default:
      if (displayField.text() != shownAfterSet) {
        return false;
      }
      Button("OKBtn").click();
      return true;
    }
  });
  dialog.ShowClock(texts, ComPortNumbered(0));
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(seenAtOpen, shownAtOpen);
  EXPECT_EQ(sim.Clock(), (sim::ClockValue{24, 3, 5, 14, 27, 2}));
  EXPECT_EQ(ui.infos, std::vector<std::string>{catalog.Lookup("sTimeDownloaded")});
  EXPECT_EQ(ui.busyDepth, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Once the display took the time, the window reads it back by itself: the user sees the
// display's clock show the computer's time without waiting for the next read.
TEST_F(ClockDialogTest, ReadsTheDisplayAgainOnceItWasSet) {
  dialog.SetFormats(kFormats);
  sim.SetClock({23, 7, 8, 9, 10, 6});
  const QString shownAfterSet = DisplayClockText({24, 3, 5, 14, 27, 0, 2}, kFormats, catalog);
  bool transmitted = false;
  ModalDriver driver([&] {
    const QString shown = Field("EditCurrentNodeTime").text();
    if (!dialog.isVisible() || shown.isEmpty() || shown == Text("sReadingTime")) {
      return false;
    }
    if (!transmitted) {
      transmitted = true;
      Button("ButtonTransmitWindowTime").click(); // the timer is never run by hand here
      return false;
    }
    if (shown != shownAfterSet) {
      return false;
    }
    Button("OKBtn").click();
    return true;
  });
  dialog.ShowClock(texts, ComPortNumbered(0));
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(Field("EditCurrentNodeTime").text(), shownAfterSet);
  EXPECT_EQ(ui.busyDepth, 0);
}

// The window speaks the interface language: both clocks name their weekday in it.
TEST_F(ClockDialogTest, NamesTheWeekdayInTheInterfaceLanguage) {
  ASSERT_EQ(catalog.Open("German", DefaultCatalogPath()), CatalogStatus::Ok);
  dialog.SetFormats(kFormats);
  sim.SetClock({24, 3, 6, 9, 10, 3});
  QString displayTime;
  QString computerTime;
  ModalDriver driver([&] {
    const QString shown = Field("EditCurrentNodeTime").text();
    if (!dialog.isVisible() || shown.isEmpty() || shown == Text("sReadingTime")) {
      return false;
    }
    dialog.Timer1Timer();
    displayTime = shown;
    computerTime = Field("EditCurrentWindowsTime").text();
    Button("OKBtn").click();
    return true;
  });
  dialog.ShowClock(texts, ComPortNumbered(0));
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(displayTime, QStringLiteral("06.03.2024 09:10:00 Mittwoch"));
  EXPECT_EQ(computerTime, QStringLiteral("05.03.2024 14:27:30 Dienstag"));
}

TEST_F(ClockDialogTest, WithoutALinkTheWindowOpensAndSaysSo) {
  UseDevice("/dev/no-such-serial-device");
  QString shown;
  bool transmitted = false;
  ModalDriver driver([&] {
    if (!dialog.isVisible() || Field("EditCurrentNodeTime").text() == Text("sReadingTime")) {
      return false;
    }
    if (!transmitted) {
      shown = Field("EditCurrentNodeTime").text();
      Button("ButtonTransmitWindowTime").click();
      transmitted = true;
      return false;
    }
    if (!Button("ButtonTransmitWindowTime").isEnabled()) {
      return false;
    }
    Button("OKBtn").click();
    return true;
  });
  dialog.ShowClock(texts, ComPortNumbered(0));
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(shown, Text("sNoConnection"));
  ASSERT_EQ(ui.infos.size(), 3u);
  EXPECT_EQ(
      ui.infos[0].rfind(catalog.LookupFormat("sNotAbleToOpenComPort", {std::string{"COM1"}}), 0),
      0u)
      << ui.infos[0];
  EXPECT_EQ(ui.infos[1], catalog.LookupFormat("sTimeDownloadError", {std::string{"COM1"}}));
  EXPECT_EQ(ui.infos[2], catalog.Lookup("sConnectionError"));
}

// A silent display takes seconds to give up on each read: the window answers all the
// while, and closing it ends the read at once without a word.
TEST_F(ClockDialogTest, SilentDisplayNeverFreezesTheWindow) {
  sim::Faults faults;
  faults.silent = true;
  sim.SetFaults(faults);
  int stepsWhileReading = 0;
  bool reopened = false;
  ModalDriver driver([&] {
    if (!dialog.isVisible()) {
      return false;
    }
    const QString shown = Field("EditCurrentNodeTime").text();
    if (shown == Text("sReadingTime")) {
      ++stepsWhileReading; // the event loop runs while the display keeps silent
      if (reopened) {
        Button("OKBtn").click(); // closed in the middle of a read
        return true;
      }
      return false;
    }
    if (shown == Text("sNoConnection") && !reopened) {
      reopened = true;
      now = now.addSecs(1); // second 31: the timer reads again
      dialog.Timer1Timer();
    }
    return false;
  });
  dialog.ShowClock(texts, ComPortNumbered(0));
  EXPECT_TRUE(driver.Finished());
  EXPECT_GT(stepsWhileReading, 1);
  EXPECT_TRUE(ui.infos.empty());
  EXPECT_EQ(ui.busyDepth, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A clock that never moves by itself: only the close can end a wait for a silent display.
class FrozenTicks final : public TickSource {
public:
  std::uint32_t Now() override { return 1000; }
  void Sleep(std::uint32_t /*ms*/) override {}
};

using DisplayJobThreadTest = DialogFixture;

// The second read starts only after the shut has cut the clock's waits; its deadline, set
// then, must have passed too, or the shut waits for it forever.
TEST_F(DisplayJobThreadTest, ShutEndsAReadQueuedBehindOneWaitingForASilentDisplay) {
  sim::Faults faults;
  faults.silent = true;
  sim.SetFaults(faults);
  FrozenTicks frozen;
  QObject window; // as in the clock window, the runner goes before the window it answers
  DisplayJobThread jobs(window, ui, frozen);
  int answers = 0;
  QObject::connect(&jobs, &DisplayJobThread::Ended, &window, [&] { ++answers; });
  const JobOrder read{JobKind::ReadClock, ComPortNumbered(0), texts.Content(), &catalog};
  jobs.Run(read);
  jobs.Run(read);
  jobs.CutWaits();
  jobs.Shut();
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(answers, 0) << "a shut runner calls nothing back";
}

} // namespace
} // namespace dz::test
