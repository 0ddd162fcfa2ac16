// A network port kept in Preferences, on the real main window: the COM selector lists it
// after the local ports, a person picks it with the keyboard, a read through Debian's
// ser2net brings the simulated display's texts, and a restart finds the choice again.

#include "form_fixture.h"

#include "common/format.h"
#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "platform/settings_store.h"
#include "sim/display_simulator.h"
#include "support/paced_ticks.h"
#include "support/ser2net_server.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace dz::test {
namespace {

// Drives the real main window against a simulated VEK-72 that is reached through a running ser2net
// process. The simulator offers a device path, the server serves that device under an RFC 2217
// URL, and each test writes settings that keep this URL as a network port. The settings must be
// written before StartWindow, so that the port is in the selector from the start. Work done in a
// modal dialog is ended by a ModalDriver that is set up before the action is triggered.
sim::SimOptions Vek72AtItsRate() {
  sim::SimOptions options;
  options.model = *sim::ModelNamed("VEK-72");
  options.lineRate = 1200;
  return options;
}

class NetworkPortWindowTest : public FormFixture {
protected:
  // The skip comes first, so that without ser2net neither the simulator nor a server is started
  // and the test body does not run.
  void SetUp() override {
    if (!Ser2netServer::Installed()) {
      GTEST_SKIP() << "ser2net is not installed (scripts/setup.sh --tests installs it)";
    }
    simulator.Start();
    // The server is given the simulator's device path, so the simulator has to be started before
    // it.
    server = std::make_unique<Ser2netServer>(simulator.DevicePath());
    ASSERT_TRUE(server->Running()) << server->Log();
  }

  // May be called again after form.reset(): each call makes a new window and new dialogs for it,
  // and the two dialog pointers then refer to those of the latest window.
  void StartWindow() {
    Start({}, 2);
    upDownloadDlg = new TUpDownloadDlg(ui, catalog, form.get(), ticks);
    form->Displays().SetDialogs(upDownloadDlg, new TClockDialog(ui, catalog, form.get(), ticks),
                                detectDlg = new TDlgDetectDisplayType(ui, form.get(), ticks));
  }
  QComboBox& Selector() { return *form->findChild<QComboBox*>("CBComPort"); }

  PacedTicks ticks;
  sim::DisplaySimulator simulator{Vek72AtItsRate()};
  std::unique_ptr<Ser2netServer> server;
  TUpDownloadDlg* upDownloadDlg = nullptr;
  TDlgDetectDisplayType* detectDlg = nullptr;
};

TEST_F(NetworkPortWindowTest, ANetworkPortChosenInTheSelectorReadsTheDisplayAndIsRemembered) {
  sim::DisplayMemory memory = simulator.Memory();
  // The new text is exactly 12 characters long, so the line keeps its length; the copy reaches the
  // simulator only through SetMemory.
  memory.texts[7][0].replace(0, 12, "FROM THE NET");
  simulator.SetMemory(memory);
  const std::string url = server->Rfc2217Url();
  WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n"
                "\"NetworkPorts\"=dword:00000001\n\"NetworkPortName1\"=\"Hall 3\"\n"
                "\"NetworkPortUrl1\"=\"" +
                url + "\"\n");
  StartWindow();
  ShowActive();
  // The network port is the last of three entries, so it has index 2.
  ASSERT_EQ(Selector().count(), 3);
  EXPECT_EQ(Selector().itemText(2).toStdString(), "Hall 3  " + url);

  Selector().setFocus();
  // A real key press takes the same way through the selector as a person's choice, which setting
  // the index from code would not.
  QTest::keyClick(&Selector(), Qt::Key_End);
  EXPECT_EQ(Selector().currentIndex(), 2);
  // The choice is stored as "net:" and the URL, so it does not hang on the port's place in the
  // list.
  EXPECT_EQ(TnRegistry(SettingsFile()).ReadString("ComPortId").value_or(""), "net:" + url);

  const QString ok = QString::fromStdString(catalog.Lookup("sButtonOk"));
  // Returning false lets the driver try again later. The button's caption has to be compared too:
  // before the read is over the same button does not yet read OK, and a click then would not be
  // the closing click.
  ModalDriver closeWhenDone([ok] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* button = modal ? modal->findChild<QPushButton*>("Cancel") : nullptr;
    if (button == nullptr || !button->isEnabled() || button->text() != ok) {
      return false;
    }
    button->click();
    return true;
  });
  form->findChild<QAction*>("FileReadFromTextdisplay")->trigger();
  ASSERT_TRUE(closeWhenDone.Finished());
  EXPECT_EQ(form->Texts().GetLine(7, 0).substr(0, 12), "FROM THE NET");
  EXPECT_TRUE(ui.infos.empty()) << ui.infos.front();

  // The first window must be gone before the second starts, so that index 2 can only come from
  // what was stored.
  form.reset();
  StartWindow();
  EXPECT_EQ(Selector().currentIndex(), 2);
}

// The dialogs name a network port as the user keeps it: never by the number of its place
// in the selector.
TEST_F(NetworkPortWindowTest, TheDetectionLogNamesANetworkPortByItsKeptName) {
  const std::string url = server->Rfc2217Url();
  WriteSettings("\"ComPort\"=dword:00000002\n\"ComPortId\"=\"net:" + url +
                "\"\n\"ProductType\"=\"VEK-72\"\n\"NetworkPorts\"=dword:00000001\n"
                "\"NetworkPortName1\"=\"Hall 3\"\n\"NetworkPortUrl1\"=\"" +
                url + "\"\n");
  StartWindow();
  ShowActive();
  ASSERT_EQ(Selector().currentIndex(), 2);

  const QString ok = QString::fromStdString(catalog.Lookup("sOk"));
  // Same waiting as in the read test, with this dialog's own button: it counts as finished when
  // Button1 is enabled and carries the OK text.
  ModalDriver closeWhenDone([ok] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* button = modal ? modal->findChild<QPushButton*>("Button1") : nullptr;
    if (button == nullptr || !button->isEnabled() || button->text() != ok) {
      return false;
    }
    button->click();
    return true;
  });
  form->findChild<QAction*>("actDetectDisplayType")->trigger();
  ASSERT_TRUE(closeWhenDone.Finished());
  const QString log = detectDlg->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
  // The expected entry is the catalog's message with the kept name filled in, then the URL in
  // brackets, so "Hall 3" must appear and not index 2.
  const QString opening = QString::fromStdString(
      FormatOrRaw(catalog.Lookup("sInfoOpeningPort"), {std::string{"Hall 3"}}) + " (" + url + ")");
  const QString closing = QString::fromStdString(
      FormatOrRaw(catalog.Lookup("sInfoClosingPort"), {std::string{"Hall 3"}}) + " (" + url + ")");
  EXPECT_TRUE(log.contains(opening)) << log.toStdString();
  EXPECT_TRUE(log.contains(closing)) << log.toStdString();
  EXPECT_FALSE(log.contains("COM")) << log.toStdString();
}

} // namespace
} // namespace dz::test
