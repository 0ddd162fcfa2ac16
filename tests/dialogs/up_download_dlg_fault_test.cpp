// The read/write dialog when the line fails: the display's line lost in the middle of a
// read, and a display that floods the line with garbage during a write and a read. Each
// run ends in order: the error in the log and in a box, the port closed, the button
// turned into OK, and nothing left running.

#include "dialog_fixture.h"

#include "dialogs/up_download_dlg.h"
#include "support/line_flood.h"
#include "support/pty_pair.h"

#include <QPlainTextEdit>

namespace dz::test {
namespace {

class UpDownloadDlgFaultTest : public DialogFixture {
protected:
  QPushButton& Button() { return *dialog->findChild<QPushButton*>("Cancel"); }
  QStringList Log() {
    return dialog->findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
  }

  // Runs a read or a write and closes the window once it is done; checks that it ended
  // in order with one error shown.
  void RunToTheEnd(bool read) {
    ui.infos.clear();
    auto driver = ClickWhenCaption(Button(), Text("sButtonOk"));
    read ? static_cast<void>(dialog->ReadFromDisplay(texts, ComPortNumbered(0)))
         : dialog->WriteToDisplay(texts, ComPortNumbered(0));
    EXPECT_TRUE(driver->Finished()) << "the dialog did not end";
    EXPECT_FALSE(dialog->Running());
    EXPECT_EQ(Button().text(), Text("sButtonOk"));
    EXPECT_FALSE(ui.infos.empty()) << "no error was shown";
    EXPECT_TRUE(Log().join('\n').contains(Text("sInfoClosingComX", {1LL})))
        << Log().join('|').toStdString();
  }

  std::unique_ptr<TUpDownloadDlg> dialog =
      std::make_unique<TUpDownloadDlg>(ui, texts.Catalog(), nullptr, ticks);
};

TEST_F(UpDownloadDlgFaultTest, LineLostInTheMiddleOfAReadEndsInOrder) {
  FillTexts(5);
  auto faults = sim.GetFaults();
  faults.dropAfterTexts = 3;
  sim.SetFaults(faults);
  RunToTheEnd(true);
}

TEST_F(UpDownloadDlgFaultTest, FloodOfGarbageEndsAWriteAndAReadInOrder) {
  PtyPair line;
  UseDevice(line.SlavePath().c_str());
  const LineFlood flood(line.MasterFd());
  for (const bool read : {false, true}) {
    SCOPED_TRACE(read ? "read" : "write");
    FillTexts(5);
    RunToTheEnd(read);
    EXPECT_EQ(texts.ProductIndex, 9) << "garbage taken for a model";
  }
  EXPECT_GT(flood.Sent(), 0U);
}

} // namespace
} // namespace dz::test
