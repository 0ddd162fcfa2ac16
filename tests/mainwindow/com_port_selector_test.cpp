// The COM port selector follows adapters, not numbers: across a restart, when adapters are
// plugged in or pulled out while the window is open, and when the chosen one is gone.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "dialogs/up_download_dlg.h"
#include "language/national_strings.h"
#include "platform/settings_store.h"
#include "sim/display_simulator.h"
#include "support/paced_ticks.h"
#include "texts/td_texts.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>
#include <memory>

namespace dz::test {
namespace {

ComPortEntry Adapter(int number, const std::string& serial) {
  ComPortEntry port;
  port.name = "COM" + std::to_string(number);
  port.device = "/dev/ttyUSB" + std::to_string(number - 1);
  port.adapter = "FTDI FT232R USB UART (" + serial + ")";
  port.description = "ttyUSB" + std::to_string(number - 1) + "  " + port.adapter;
  port.identity = "usb:0403:6001:" + serial + ":00";
  return port;
}

class ComPortSelectorTest : public FormFixture {
protected:
  // Starts the window on a machine whose ports are `machine`, changed by the test as it goes.
  void StartWith(std::vector<ComPortEntry> ports) {
    machine = std::move(ports);
    form = std::make_unique<TDizAzuzForm>(catalog, ui, [this] { return machine; });
    ASSERT_TRUE(form->FormCreate({}));
  }
  QComboBox& Selector() { return *form->findChild<QComboBox*>("CBComPort"); }
  std::string Shown() { return Selector().currentText().toStdString(); }
  std::string Stored(std::string_view name) {
    return TnRegistry(SettingsFile()).ReadString(name).value_or("");
  }
  // Plugging or unplugging shows as a change in a watched folder.
  void Plug(std::vector<ComPortEntry> ports) {
    machine = std::move(ports);
    std::ofstream(devices.Path() / ("node" + std::to_string(++m_changes))).put('\n');
  }

  std::vector<ComPortEntry> machine;
  TempDir devices;

private:
  int m_changes = 0;
};

TEST_F(ComPortSelectorTest, RestartFindsTheChosenAdapterUnderItsNewNumber) {
  WriteSettings("\"ComPort\"=dword:00000000\n\"ComPortId\"=\"usb:0403:6001:B:00\"\n");
  StartWith({Adapter(1, "A"), Adapter(2, "B")});
  EXPECT_EQ(form->ComPortIndex(), 1);
  EXPECT_EQ(Shown(), "COM2  ttyUSB1  FTDI FT232R USB UART (B)");
}

TEST_F(ComPortSelectorTest, SelectionFollowsItsAdapterWhenOthersComeAndGo) {
  StartWith({Adapter(1, "A"), Adapter(2, "B")});
  form->ComPorts().Watch({devices.Path()});
  Selector().setCurrentIndex(1);
  emit Selector().activated(1);
  EXPECT_EQ(Stored("ComPortId"), "usb:0403:6001:B:00");

  // A is pulled out: B is COM1 now, and stays chosen.
  ComPortEntry b = Adapter(1, "B");
  Plug({b});
  ASSERT_TRUE(WaitUntil([&] { return Selector().count() == 1; }, std::chrono::seconds(5)));
  EXPECT_EQ(form->ComPortIndex(), 0);
  EXPECT_EQ(Shown(), "COM1  ttyUSB0  FTDI FT232R USB UART (B)");

  // B is pulled out, C plugged in: C takes B's number but is not chosen in its place.
  Plug({Adapter(1, "C")});
  ASSERT_TRUE(WaitUntil([&] { return Selector().count() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(Shown(), catalog.LookupFormat("sComPortGoneItem", {1LL}));
  EXPECT_EQ(Selector().itemText(0).toStdString(), "COM1  ttyUSB0  FTDI FT232R USB UART (C)");
  EXPECT_EQ(Stored("ComPortId"), "usb:0403:6001:B:00");
}

TEST_F(ComPortSelectorTest, TheMissingAdapterItemSpeaksANewLanguageAtOnce) {
  WriteSettings("\"ComPort\"=dword:00000000\n\"ComPortId\"=\"usb:0403:6001:B:00\"\n");
  StartWith({Adapter(1, "A")});
  const std::string english = Shown();
  ASSERT_EQ(english, catalog.LookupFormat("sComPortGoneItem", {1LL}));
  form->SetShellWindows(new TAboutBox(form.get()), new TOptionsForm(catalog, ui, form.get()));

  ModalDriver driver([] {
    auto* dialog = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return false;
    }
    dialog->findChild<QComboBox*>("CBLanguage")->setCurrentText("Deutsch");
    dialog->findChild<QPushButton*>("ButtonOk")->click();
    return true;
  });
  form->findChild<QAction*>("Options1")->trigger();
  ASSERT_TRUE(driver.Finished());

  ASSERT_EQ(catalog.Language(), "German");
  EXPECT_NE(Shown(), english);
  EXPECT_EQ(Shown(), catalog.LookupFormat("sComPortGoneItem", {1LL}));
  EXPECT_EQ(Selector().count(), 2);
}

// A network port added in Preferences is kept in the store and listed at once, after the
// local ports.
TEST_F(ComPortSelectorTest, ANetworkPortAddedInPreferencesIsListedAfterTheLocalPorts) {
  StartWith({Adapter(1, "A")});
  form->SetShellWindows(new TAboutBox(form.get()), new TOptionsForm(catalog, ui, form.get()));
  ModalDriver driver([] {
    auto* dialog = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return false;
    }
    dialog->findChild<QPushButton*>("ButtonAddNetworkPort")->click();
    auto* table = dialog->findChild<QTableWidget*>("NetworkPorts");
    table->item(0, 0)->setText("Hall 3");
    table->item(0, 1)->setText("socket://10.0.3.20:4001");
    dialog->findChild<QPushButton*>("ButtonOk")->click();
    return true;
  });
  form->findChild<QAction*>("Options1")->trigger();
  ASSERT_TRUE(driver.Finished());

  ASSERT_EQ(Selector().count(), 2);
  EXPECT_EQ(Selector().itemText(1).toStdString(), "Hall 3  socket://10.0.3.20:4001");
  EXPECT_EQ(Shown(), Selector().itemText(0).toStdString());
  EXPECT_EQ(Stored("NetworkPortUrl1"), "socket://10.0.3.20:4001");
}

// Two adapters that reported one identity (cheap ones share a serial number) stay apart:
// COM2 chosen is the display that gets the texts, and the selector stays on it.
TEST_F(ComPortSelectorTest, OfTwoAdaptersWithOneIdentityTheChosenOneIsWritten) {
  sim::SimOptions options;
  options.model = *sim::ModelNamed("VEK-72");
  sim::DisplaySimulator first{options};
  sim::DisplaySimulator second{options};
  first.Start();
  second.Start();
  ComPortEntry one = Adapter(1, "0001");
  one.device = first.DevicePath();
  ComPortEntry two = Adapter(2, "0001");
  two.device = second.DevicePath();
  WriteSettings("\"ProductType\"=\"VEK-72\"\n");
  StartWith({one, two});
  PacedTicks ticks;
  form->Displays().SetDialogs(new TUpDownloadDlg(ui, catalog, form.get(), ticks), nullptr, nullptr);

  Selector().setCurrentIndex(1);
  emit Selector().activated(1);
  ModalDriver close(
      ClickWhenItReads("Cancel", QString::fromStdString(catalog.Lookup("sButtonOk"))));
  ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetLine(3, 0, "CHOSEN"); });
  form->findChild<QAction*>("FileSaveToTextdisplay")->trigger();
  ASSERT_TRUE(close.Finished());

  EXPECT_EQ(second.Memory().texts[3][0].substr(0, 6), "CHOSEN");
  EXPECT_TRUE(first.Log().commands.empty());
  EXPECT_EQ(Selector().currentIndex(), 1);
  EXPECT_EQ(form->ComPortIndex(), 1);
}

} // namespace
} // namespace dz::test
