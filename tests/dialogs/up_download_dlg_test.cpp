// The read/write dialog against the simulated display, its worker really running.

#include "dialog_fixture.h"

#include "dialogs/up_download_dlg.h"
#include "sim/display_behaviour.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>

#include <algorithm>

namespace dz::test {
namespace {

// In process on a memory line: the pseudo-terminal's way is proven by the window's tests.
class UpDownloadDlgTest : public DialogFixture {
protected:
  // A derived fixture can pass another wire; the tests of this class run on the memory line.
  explicit UpDownloadDlgTest(Wire wire = Wire::Memory) : DialogFixture("VEK-72", wire) {}

  TUpDownloadDlg& Dialog() { return *dialogPtr; }
  QPushButton& Button() { return *Dialog().findChild<QPushButton*>("Cancel"); }
  QProgressBar& Gauge() { return *Dialog().findChild<QProgressBar*>("GaugeInfoProgress"); }
  QStringList Log() {
    return Dialog().findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
  }

  // Runs a write (or a read) and closes the window once it is done.
  void Run(bool read) {
    // The driver must exist before the dialog runs, because the call below returns only after the
    // window has closed, and it is the driver that clicks the button once it reads OK.
    auto driver = ClickWhenCaption(Button(), Text("sButtonOk"));
    // The read returns a value and the write does not; the cast makes both arms of the conditional
    // void.
    read ? static_cast<void>(Dialog().ReadFromDisplay(texts, ComPortNumbered(0)))
         : Dialog().WriteToDisplay(texts, ComPortNumbered(0));
    EXPECT_TRUE(driver->Finished());
    EXPECT_FALSE(Dialog().Running());
  }

  int CommandsSent(std::uint8_t code) {
    // The commands are copied, so both iterators below belong to one snapshot.
    const auto log = sim.Log().commands;
    return static_cast<int>(std::count(log.begin(), log.end(), code));
  }

  // As a member of the derived class the dialog is destroyed before the fixture's ui, catalog,
  // texts, ticks and simulator, which it was built with.
  std::unique_ptr<TUpDownloadDlg> dialogPtr =
      std::make_unique<TUpDownloadDlg>(ui, texts.Catalog(), nullptr, ticks, sim.Lines());
};

TEST_F(UpDownloadDlgTest, WriteSendsSetupEveryTextAndTheParameters) {
  FillTexts(3);
  texts.SetAlarm(1, true);
  Run(false);
  EXPECT_EQ(Dialog().windowTitle(), Text("sWritingTexts"));
  // Its log is named for what runs, for a screen reader.
  EXPECT_EQ(Dialog().findChild<QWidget*>("Memo1")->accessibleName(), Text("sWritingTexts"));
  const auto memory = sim.Memory();
  EXPECT_EQ(memory.texts[2][0].substr(0, 6), "TEXT 2");
  // Numbers 0 to 189 make 190 writes: the whole range is sent although only three texts were
  // filled. The gauge shows the current number, so it ends at 189, not 190.
  EXPECT_EQ(CommandsSent(sim::command::kWriteText), 190);
  EXPECT_EQ(CommandsSent(sim::command::kWriteSetup), 1);
  EXPECT_EQ(CommandsSent(sim::command::kWriteTextParameters), 1);

  const QStringList log = Log();
  EXPECT_TRUE(log.contains(Text("sInfoTransferText", {189, 189}))) << log.join('|').toStdString();
  EXPECT_TRUE(log.contains(Text("sDownloadingDone")));
  EXPECT_EQ(log.count(Text("sInfoTransferText", {0, 189})), 0) << "progress rewrites its line";
  EXPECT_EQ(Gauge().maximum(), 189);
  EXPECT_EQ(Gauge().value(), 189);
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(UpDownloadDlgTest, ReadBringsBackTextsAndModel) {
  FillTexts(4);
  Run(false);
  texts.Clear();
  // Index 5 differs from the 9 expected after the read, so the 9 can only have come from the
  // display.
  texts.SetProduct(5, texts.LineWidth); // the read takes over the attached model
  Run(true);
  EXPECT_EQ(Dialog().windowTitle(), Text("sReadingTexts"));
  EXPECT_EQ(texts.ProductIndex, 9) << Log().join('|').toStdString();
  EXPECT_EQ(texts.GetLine(3, 0), "TEXT 3");
  // Text 4 is the first one not filled, and it must come back empty.
  EXPECT_EQ(texts.GetLine(4, 0), "");
  EXPECT_TRUE(Log().contains(Text("sUploadingDone")));
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(UpDownloadDlgTest, StopDuringAWriteFinishesTheCurrentTextAndTheParameters) {
  FillTexts(10);
  QStringList captionsWhileStopping;
  // The gauge reports a text's number when that text's turn comes. A click at 5 therefore lets
  // texts 0 to 5 go out, six writes, and a later value means that the stop was ignored.
  QObject::connect(&Gauge(), &QProgressBar::valueChanged, &Dialog(), [&](int value) {
    if (value == 5) {
      Button().click(); // on the window thread, while the worker waits for this hand-off
      EXPECT_TRUE(Dialog().isVisible()) << "the button only asks the transfer to stop";
      EXPECT_EQ(Button().text(), Text("sButtonStopping"));
    }
    if (value > 5) {
      ADD_FAILURE() << "text " << value << " started after the stop";
    }
  });
  // Notes the button's caption at each change of the log, so the last entry is the caption at the
  // moment the closing line arrived, before the button turned into OK.
  QObject::connect(Dialog().findChild<QPlainTextEdit*>("Memo1"), &QPlainTextEdit::textChanged,
                   &Dialog(), [&] { captionsWhileStopping << Button().text(); });
  Run(false);
  EXPECT_EQ(CommandsSent(sim::command::kWriteText), 6) << "texts 0 to 5";
  EXPECT_EQ(CommandsSent(sim::command::kWriteTextParameters), 1);
  const QStringList log = Log();
  ASSERT_GE(log.size(), 2);
  // The last entry is the line about closing the port, so the stop notice is the one before it.
  // The highest number is 189, so it reads 6 of 190.
  EXPECT_EQ(log[log.size() - 2],
            Text("sStoppedAfter", {6, ProductRecord(texts.ProductIndex).MaxTextNumber + 1}));
  EXPECT_FALSE(log.contains(Text("sDownloadingDone"))) << "a stop is no finish";
  EXPECT_EQ(captionsWhileStopping.back(), Text("sButtonStopping"))
      << "the closing line still comes while stopping";
  EXPECT_EQ(Button().text(), Text("sButtonOk"));
}

TEST_F(UpDownloadDlgTest, EscapeAndTheCloseBoxOnlyStopARunningTransfer) {
  FillTexts(2);
  bool checked = false;
  // Both ways of closing are tried while text 1 is current; the window must stay open through
  // both, and the button must show that a stop was asked for.
  QObject::connect(&Gauge(), &QProgressBar::valueChanged, &Dialog(), [&](int value) {
    if (value == 1 && !checked) {
      checked = true;
      // sendEvent delivers at once and does not take ownership, so the event can live on the
      // stack.
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(&Dialog(), &escape);
      Dialog().close();
      EXPECT_TRUE(Dialog().isVisible());
      EXPECT_EQ(Button().text(), Text("sButtonStopping"));
    }
  });
  Run(false);
  EXPECT_TRUE(checked);
  // Texts 0 and 1 went out; without the stop it would have been all 190.
  EXPECT_EQ(CommandsSent(sim::command::kWriteText), 2);
}

// The window goes while a text is on its way: only the wire's time lets that happen
// before the job looks at the stop.
using UpDownloadDlgOnPtyTest = OnPty<UpDownloadDlgTest>;

TEST_F(UpDownloadDlgOnPtyTest, WindowTornDownUnderARunningTransferEndsItWithoutDeadlock) {
  FillTexts(3);
  QObject::connect(&Gauge(), &QProgressBar::valueChanged, &Dialog(), [&](int value) {
    if (value == 2) {
      // Ends the modal loop from inside while the worker is still busy. No driver is needed here,
      // since nobody has to press OK.
      Dialog().done(QDialog::Rejected); // as when the program quits under the dialog
    }
  });
  Dialog().WriteToDisplay(texts, ComPortNumbered(0)); // returns only once the worker has ended
  // The gauge stood at 2, so texts 0, 1 and 2 were sent.
  EXPECT_EQ(CommandsSent(sim::command::kWriteText), 3) << "stopped after the current text";
  EXPECT_EQ(CommandsSent(sim::command::kWriteTextParameters), 1);
  // Dialog() must not be called after this, as it dereferences the pointer.
  dialogPtr.reset();
}

TEST_F(UpDownloadDlgTest, PortThatCannotOpenIsLoggedShownAndClosed) {
  UseDevice("/dev/no-such-serial-device");
  FillTexts(1);
  Run(false);
  ASSERT_EQ(ui.infos.size(), 1u);
  const QStringList log = Log();
  // Compares the whole log, so a further line would fail the test. An error text of several lines
  // is split over several entries, and joining them again makes it comparable with the box.
  EXPECT_EQ(log.join("\r\n"),
            QString::fromStdString(ui.infos[0]) + "\r\n" + Text("sInfoClosingComX", {1LL}));
  EXPECT_EQ(sim.Log().commands.size(), 0u);
  EXPECT_EQ(texts.GetLine(0, 0), "TEXT 0") << "a write leaves the collection alone";
}

TEST_F(UpDownloadDlgTest, LineLostInTheMiddleEndsTheRunInOrder) {
  FillTexts(5);
  auto faults = sim.GetFaults();
  // A full write has 190 texts, so a loss after three falls well inside the run.
  faults.dropAfterTexts = 3;
  sim.SetFaults(faults);
  Run(false);
  ASSERT_FALSE(ui.infos.empty()) << "the error is shown in a box";
  const QString error = QString::fromStdString(ui.infos.front());
  // Only the first line of the box's text is looked for in the log. The pattern tries \r\n before
  // \n, so no stray \r is left at its end.
  EXPECT_TRUE(Log().join('\n').contains(error.split(QRegularExpression("\r\n|\n")).front()))
      << Log().join('|').toStdString();
  EXPECT_EQ(Button().text(), Text("sButtonOk"));
}

TEST_F(UpDownloadDlgTest, ReadFromASilentDisplayLeavesTheCollectionAsItWas) {
  auto faults = sim.GetFaults();
  faults.silent = true;
  sim.SetFaults(faults);
  FillTexts(2);
  // Index 13 is not the simulated model's 9, so a read that changed the model before it failed
  // would be noticed.
  texts.SetProduct(13, texts.LineWidth);
  Run(true);
  const QStringList log = Log();
  // The exact size also limits the retries: entries 2 and 3 are the two further attempts, and a
  // third would make the log longer.
  ASSERT_EQ(log.size(), 7) << log.join('|').toStdString();
  EXPECT_EQ(log[1], Text("sInfoReadingProductType"));
  EXPECT_EQ(log[2], Text("sNewDspTypeAttempt"));
  EXPECT_EQ(log[3], Text("sNewDspTypeAttempt"));
  EXPECT_EQ(ui.infos.size(), 1u);
  EXPECT_EQ(texts.GetLine(0, 0), "TEXT 0");
  EXPECT_EQ(texts.GetLine(1, 0), "TEXT 1");
  EXPECT_EQ(texts.ProductIndex, 13);
}

} // namespace
} // namespace dz::test
