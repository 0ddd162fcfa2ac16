// The main window's display commands, through the program's own dialogs, against the
// simulated display that COM1 names.

#include "form_fixture.h"

#include "sim/display_simulator.h"
#include "dialogs/up_download_dlg.h"
#include "language/national_strings.h"
#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "support/paced_ticks.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

namespace dz::test {
namespace {

sim::SimOptions Vek72() {
  sim::SimOptions options;
  options.model = *sim::ModelNamed("VEK-72");
  return options;
}

class DisplayCommandsTest : public FormFixture {
protected:
  DisplayCommandsTest() {
    simulator.Start();
    WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n");
    // The program's windows as the program entry makes them, on a clock on which the
    // protocol's polling waits pass quickly.
    Start({}, 1);
    upDownloadDlg = new TUpDownloadDlg(ui, form.get(), ticks);
    form->SetDisplayDialogs(upDownloadDlg, new TClockDialog(ui, form.get(), ticks),
                            new TDlgDetectDisplayType(ui, form.get(), ticks));
  }

  TDizAzuzForm& Form() { return *form; }
  void Trigger(const char* action) { Form().findChild<QAction*>(action)->trigger(); }
  QString Text(const char* key) { return QString::fromStdString(NationalStrings.Lookup(key)); }

  // Presses the modal window's `button` once it reads `caption`.
  std::unique_ptr<ModalDriver> CloseWhen(const char* button, const char* captionKey) {
    const QString caption = Text(captionKey);
    return std::make_unique<ModalDriver>([button, caption] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* pushButton = modal ? modal->findChild<QPushButton*>(button) : nullptr;
      if (pushButton == nullptr || !pushButton->isEnabled() || pushButton->text() != caption) {
        return false;
      }
      pushButton->click();
      return true;
    });
  }

  PacedTicks ticks;
  sim::DisplaySimulator simulator{Vek72()};
  ScopedEnv com1{"DIZAZUZ_COM1", simulator.DevicePath().c_str()};
  TUpDownloadDlg* upDownloadDlg = nullptr;
};

// COM1 is there, but it is not the adapter chosen: nothing is sent to it.
TEST_F(DisplayCommandsTest, CommandOnAMissingAdapterSaysSoAndSendsNothing) {
  WriteSettings("\"ComPort\"=dword:00000000\n\"ComPortId\"=\"fake:9\"\n");
  Start({}, 1); // a new window, that reads the choice
  upDownloadDlg = new TUpDownloadDlg(ui, form.get(), ticks);
  form->SetDisplayDialogs(upDownloadDlg, nullptr, nullptr);
  Trigger("FileSaveToTextdisplay");
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_EQ(ui.infos[0], NationalStrings.LookupFormat("sComPortGone", {1LL}));
  EXPECT_TRUE(simulator.Log().commands.empty());
  EXPECT_FALSE(Form().Texts().Modified);
}

TEST_F(DisplayCommandsTest, WriteThenReadBringsTheTextsBack) {
  Form().Texts().SetLine(7, 0, "WRITTEN");
  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  EXPECT_TRUE(write->Finished());
  EXPECT_EQ(simulator.Memory().texts[7][0].substr(0, 7), "WRITTEN");

  Trigger("FileNew1");
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  EXPECT_TRUE(read->Finished());
  EXPECT_EQ(Form().Texts().GetLine(7, 0), "WRITTEN");
  EXPECT_EQ(Form().Texts().ProductIndex, 9);
  EXPECT_EQ(Form().findChild<QComboBox*>("CBProductType")->currentText(), "VEK-72");
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(DisplayCommandsTest, ReadStoppedAtOnceStillAsksBeforeExit) {
  auto* gauge = upDownloadDlg->findChild<QProgressBar*>("GaugeInfoProgress");
  QObject::connect(gauge, &QProgressBar::valueChanged, upDownloadDlg, [this](int) {
    upDownloadDlg->findChild<QPushButton*>("Cancel")->click();
  });
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  EXPECT_TRUE(read->Finished());
  ui.answers = {DialogButton::Cancel};
  EXPECT_FALSE(Form().close());
  EXPECT_EQ(ui.questions.size(), 1u);
}

TEST_F(DisplayCommandsTest, DetectionMakesTheWindowFollowTheModel) {
  simulator.SetModel(*sim::ModelNamed("VEK-74"));
  auto detect = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  EXPECT_TRUE(detect->Finished());
  EXPECT_EQ(Form().Texts().ProductIndex, 21);
  EXPECT_EQ(Form().findChild<QComboBox*>("CBProductType")->currentText(), "VEK-74");
}

TEST_F(DisplayCommandsTest, ClockButtonOpensTheClockWindow) {
  auto clock = CloseWhen("OKBtn", "sClockClose");
  Form().findChild<QPushButton*>("ButtonSetClock")->click();
  EXPECT_TRUE(clock->Finished());
  EXPECT_TRUE(ui.infos.empty());
}

} // namespace
} // namespace dz::test
