// Writing to and comparing with several displays at once from the main window, against
// three simulated displays, each port on a clock of its own: in process on memory lines,
// and for one test of each command on pseudo-terminals.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "dialogs/many_displays_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "language/national_strings.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/text_page.h"
#include "support/simulated_wire.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace dz::test {
namespace {

constexpr int kPorts = 3;
constexpr int kResultColumn = 3;

sim::SimOptions Vek72() {
  sim::SimOptions options;
  options.model = *sim::ModelNamed("VEK-72");
  return options;
}

// What the dialog showed once its run had ended.
struct Shown {
  QStringList models;
  QStringList results;
  std::vector<bool> barsFull;
  QString clipboard;
};

class ManyDisplaysTest : public FormFixture {
protected:
  explicit ManyDisplaysTest(Wire wire = Wire::Memory) {
    for (std::size_t port = 0; port < kPorts; ++port) {
      ticks.at(port) = MakeTicks(wire);
      simulators.at(port) = MakeDisplay(wire, Vek72());
      simulators.at(port)->Start();
    }
    com1.emplace("DIZAZUZ_COM1", simulators[0]->DevicePath().c_str());
    com2.emplace("DIZAZUZ_COM2", simulators[1]->DevicePath().c_str());
    com3.emplace("DIZAZUZ_COM3", simulators[2]->DevicePath().c_str());
    StartWith("");
    historyBefore = form->History().count();
  }

  // A window on the fixture's settings and `more`, whose ports run on the fixture's clocks
  // and lines, holding "WRITTEN" as text 7.
  void StartWith(const std::string& more) {
    WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n" + more);
    Start({}, kPorts);
    form->Displays().SetManyDisplaysTicks(
        [this](std::size_t row) -> TickSource& { return *ticks.at(row); },
        simulators[2]->Lines(simulators[1]->Lines(simulators[0]->Lines())));
    ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetLine(7, 0, "WRITTEN"); });
  }

  QString Text(const char* key) { return QString::fromStdString(catalog.Lookup(key)); }

  // What Copy Results gives: a header line, then port, model and result of each row.
  QString Copied(const QStringList& results, const QStringList& models) {
    QString text = Text("sManyColumnPort") + "\t" + Text("sManyColumnModel") + "\t" +
                   Text("sManyColumnResult") + "\n";
    for (int row = 0; row < results.size(); ++row) {
      text += QStringLiteral("COM%1\t").arg(row + 1) + models[row] + "\t" + results[row] + "\n";
    }
    return text;
  }

  // Triggers `action`, unchecks the rows in `unchecked`, presses Start, waits for every
  // port to end, lets `ended` look at the window, presses Copy and closes the window;
  // gives what it showed.
  Shown RunDialog(const char* action, std::vector<int> unchecked = {},
                  const std::function<void(ManyDisplaysDlg&, QTableWidget&)>& ended = {},
                  const QString& reason = {}) {
    Shown shown;
    bool started = false;
    ModalDriver driver([&] {
      auto* dialog = qobject_cast<ManyDisplaysDlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return false;
      }
      auto& table = *dialog->findChild<QTableWidget*>("PortTable");
      if (!started) {
        for (int row : unchecked) {
          table.item(row, 0)->setCheckState(Qt::Unchecked);
        }
        if (!reason.isEmpty()) { // typed into the reason's field as a person does
          auto* field = dialog->findChild<QLineEdit*>("EditTransferReason");
          EXPECT_TRUE(field != nullptr && field->isVisible());
          QTest::mouseClick(field, Qt::LeftButton);
          // Under load the dialog may not be the active window yet, and then nothing has
          // the focus: click again on the next look rather than type into nowhere.
          if (QApplication::focusWidget() == nullptr) {
            return false;
          }
          QTest::keyClicks(QApplication::focusWidget(), reason);
        }
        dialog->findChild<QPushButton*>("Start")->click();
        started = true;
        return false;
      }
      if (dialog->Running()) {
        return false;
      }
      for (int row = 0; row < table.rowCount(); ++row) {
        shown.models << table.item(row, 1)->text();
        shown.results << table.item(row, kResultColumn)->text();
        const auto* bar = static_cast<QProgressBar*>(table.cellWidget(row, 2));
        shown.barsFull.push_back(bar->value() == bar->maximum());
      }
      if (ended) {
        ended(*dialog, table);
      }
      dialog->findChild<QPushButton*>("Copy")->click();
      shown.clipboard = QApplication::clipboard()->text();
      dialog->findChild<QPushButton*>("Close")->click();
      return true;
    });
    form->findChild<QAction*>(action)->trigger();
    EXPECT_TRUE(driver.Finished());
    return shown;
  }

  // Double-clicks row `row`'s result, as a person opens its differences; the list, once
  // it is there.
  static DifferencesDialog* DoubleClickRow(ManyDisplaysDlg& dialog, QTableWidget& table, int row) {
    if (!QTest::qWaitForWindowExposed(&dialog)) {
      return nullptr;
    }
    const QRect cell = table.visualRect(table.model()->index(row, kResultColumn));
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {},
                       table.viewport()->mapTo(&dialog, cell.center()));
    return dialog.findChild<DifferencesDialog*>();
  }

  std::string Held(int display, int text) {
    return simulators.at(static_cast<std::size_t>(display))->Memory().texts[text][0].substr(0, 7);
  }

  // The window's texts as they were before the dialog ran, for comparison afterwards.
  void ExpectWindowUnchanged(const TextsContent& before) {
    EXPECT_EQ(form->Texts().Content(), before);
    EXPECT_FALSE(form->Document().Unsaved());
    EXPECT_EQ(form->History().count(), historyBefore);
  }

  int historyBefore = 0;
  std::array<std::unique_ptr<FakeTicks>, kPorts> ticks;
  std::array<std::unique_ptr<sim::SimulatedDisplay>, kPorts> simulators;
  std::optional<ScopedEnv> com1;
  std::optional<ScopedEnv> com2;
  std::optional<ScopedEnv> com3;
};

// One test of each command proves the way through real serial devices.
using ManyDisplaysOnPtyTest = OnPty<ManyDisplaysTest>;

TEST_F(ManyDisplaysOnPtyTest, WriteToAllPutsTheWindowsTextsInEveryDisplay) {
  const TextsContent before = form->Texts().Content();
  const Shown shown = RunDialog("FileSaveToManyTextdisplays");
  const QString ok = Text("sManyOk");
  EXPECT_EQ(shown.results, QStringList({ok, ok, ok}));
  EXPECT_EQ(shown.models, QStringList({"VEK-72", "VEK-72", "VEK-72"}));
  EXPECT_EQ(shown.barsFull, std::vector<bool>({true, true, true}));
  EXPECT_EQ(shown.clipboard, Copied(shown.results, shown.models));
  for (int display = 0; display < kPorts; ++display) {
    EXPECT_EQ(Held(display, 7), "WRITTEN") << "display " << display;
  }
  ExpectWindowUnchanged(before);
}

// A display that never answers fails its own row only; an unchecked port is not touched.
TEST_F(ManyDisplaysTest, SilentDisplayFailsItsRowWhileTheOthersAreWritten) {
  simulators[1]->Stop();
  const TextsContent before = form->Texts().Content();
  const Shown shown = RunDialog("FileSaveToManyTextdisplays");
  EXPECT_EQ(shown.results[0], Text("sManyOk"));
  EXPECT_TRUE(shown.results[1].startsWith(Text("sManyFailedPlain") + ": "))
      << shown.results[1].toStdString();
  EXPECT_TRUE(shown.models[1].isEmpty());
  EXPECT_EQ(shown.results[2], Text("sManyOk"));
  EXPECT_EQ(Held(0, 7), "WRITTEN");
  EXPECT_EQ(Held(2, 7), "WRITTEN");
  // The reason's hint is a line of its own in the cell; a copied row keeps it on one line.
  const QString copiedReason =
      QString(shown.results[1]).replace(QLatin1Char('\n'), QLatin1Char(' '));
  EXPECT_TRUE(shown.clipboard.contains("\nCOM2\t\t" + copiedReason + "\n"))
      << shown.clipboard.toStdString();
  ExpectWindowUnchanged(before);

  const Shown unchecked = RunDialog("FileSaveToManyTextdisplays", {1});
  EXPECT_EQ(unchecked.results[1], QString());
  EXPECT_EQ(unchecked.results[0], Text("sManyOk"));
}

// With a transfer record in the preferences, each port's run adds its line as it ends:
// three ports at once leave three whole lines. COM2's display is silent, and COM3 is a
// second name for COM1's device, refused before it ran: both are failed, each with the
// reason its row shows. Untitled texts come from no file.
TEST_F(ManyDisplaysTest, EachPortsRunAddsItsLineToTheTransferRecord) {
  const auto record = dir.Path() / "record.jsonl";
  const ScopedEnv sameAsCom1{"DIZAZUZ_COM3", simulators[0]->DevicePath().c_str()};
  StartWith("\"TransferRecordFile\"=\"" + record.string() + "\"\n");
  simulators[1]->Stop();
  const Shown shown =
      RunDialog("FileSaveToManyTextdisplays", {}, {}, QStringLiteral("line 3 changeover"));

  std::map<std::string, nlohmann::json> byPort;
  std::ifstream in{record};
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json parsed = nlohmann::json::parse(line);
    byPort[parsed["port"]] = parsed;
  }
  ASSERT_EQ(byPort.size(), 3U);
  const std::array<std::string, kPorts> devices{
      simulators[0]->DevicePath(), simulators[1]->DevicePath(), simulators[0]->DevicePath()};
  for (int row = 0; row < kPorts; ++row) {
    const nlohmann::json& line = byPort[QStringLiteral("COM%1").arg(row + 1).toStdString()];
    EXPECT_EQ(line["command"], "write");
    EXPECT_EQ(line["reason"], "line 3 changeover") << line;
    EXPECT_EQ(line["device"], devices.at(static_cast<std::size_t>(row)));
    EXPECT_FALSE(line.contains("file")) << line;
    const bool written = row == 0;
    EXPECT_EQ(line["result"], written ? "ok" : "failed") << line;
    EXPECT_EQ(line["model"], written ? "VEK-72" : "");
    EXPECT_EQ(line.contains("texts"), written) << line;
    const std::string why = line["message"];
    EXPECT_EQ(why.empty(), written) << line;
    // The record holds the row's whole message, its line breaks turned into spaces.
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    QString oneLine = shown.results[row];
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace('\n', ' ');
    EXPECT_TRUE(oneLine.contains(QString::fromStdString(why)))
        << why << " / " << shown.results[row].toStdString();
  }
  EXPECT_EQ(Held(0, 7), "WRITTEN");
}

// Three ports at once share the trace file of the preferences; each line names its port,
// and every port's write is there whole.
TEST_F(ManyDisplaysTest, EveryPortsLinesInTheTraceNameTheirPort) {
  const auto trace = dir.Path() / "many.trace";
  StartWith("\"TraceFile\"=\"" + trace.string() + "\"\n");
  const Shown shown = RunDialog("FileSaveToManyTextdisplays");
  ASSERT_EQ(shown.results, QStringList(kPorts, Text("sManyOk")));

  std::map<std::string, std::string> byPort;
  std::ifstream in{trace};
  for (std::string line; std::getline(in, line);) {
    const std::size_t gap = line.find("  ");
    ASSERT_NE(gap, std::string::npos) << line;
    byPort[line.substr(0, gap)] += line.substr(gap) + '\n';
  }
  ASSERT_EQ(byPort.size(), static_cast<std::size_t>(kPorts));
  for (int row = 0; row < kPorts; ++row) {
    const std::string& lines = byPort[QStringLiteral("COM%1").arg(row + 1).toStdString()];
    EXPECT_NE(lines.find("-- opening "), std::string::npos) << lines.substr(0, 300);
    EXPECT_NE(lines.find("write text (0x84) "), std::string::npos) << lines.substr(0, 300);
  }
}

// A trace file that cannot be made stops no port, and is told once the window has closed.
TEST_F(ManyDisplaysTest, ATraceThatCannotBeWrittenIsToldOnceAndStopsNoPort) {
  const auto trace = dir.Path() / "no such folder" / "many.trace";
  StartWith("\"TraceFile\"=\"" + trace.string() + "\"\n");
  const Shown shown = RunDialog("FileSaveToManyTextdisplays");
  EXPECT_EQ(shown.results, QStringList(kPorts, Text("sManyOk")));
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_NE(ui.infos[0].find(trace.string()), std::string::npos) << ui.infos[0];
}

// COM2 stands for COM1's device: its row is refused at once, and the others are written.
TEST_F(ManyDisplaysTest, ASecondNameForOnePortIsRefusedWhileTheOthersAreWritten) {
  const ScopedEnv sameAsCom1{"DIZAZUZ_COM2", simulators[0]->DevicePath().c_str()};
  const Shown shown = RunDialog("FileSaveToManyTextdisplays");
  const QString ok = Text("sManyOk");
  const QString same =
      QString::fromStdString(catalog.LookupFormat("sManySamePort", {std::string{"COM1"}}));
  EXPECT_EQ(shown.results, QStringList({ok, same, ok}));
  EXPECT_EQ(Held(0, 7), "WRITTEN");
  EXPECT_NE(Held(1, 7), "WRITTEN");
  EXPECT_EQ(Held(2, 7), "WRITTEN");
}

TEST_F(ManyDisplaysOnPtyTest, CompareNamesTheDisplayThatDiffers) {
  RunDialog("FileSaveToManyTextdisplays");
  sim::DisplayMemory changed = simulators[2]->Memory();
  changed.texts[7][0].replace(0, 7, "CHANGED");
  simulators[2]->SetMemory(changed);
  const TextsContent before = form->Texts().Content();
  const Shown shown = RunDialog("FileCompareWithManyTextdisplays");
  const QString ok = Text("sManyOk");
  const QString differs = QString::fromStdString(catalog.LookupFormat("sManyDiffers", {1LL}));
  EXPECT_EQ(shown.results, QStringList({ok, ok, differs}));
  EXPECT_EQ(shown.clipboard, Copied(shown.results, {"VEK-72", "VEK-72", "VEK-72"}));
  EXPECT_EQ(Held(2, 7), "CHANGED"); // a comparison only reads
  ExpectWindowUnchanged(before);
}

// The row of the display that differs opens the list of its differences, with a double
// click as with Enter; a row that matched opens an empty list, and the window's texts stay.
TEST_F(ManyDisplaysTest, ADifferingRowOpensItsDifferences) {
  RunDialog("FileSaveToManyTextdisplays");
  sim::DisplayMemory changed = simulators[1]->Memory();
  changed.texts[7][0].replace(0, 7, "CHANGED");
  simulators[1]->SetMemory(changed);
  const TextsContent before = form->Texts().Content();
  QString caption;
  std::vector<int> listed;   // the text numbers in the list after the double click
  int listedAfterEnter = -1; // rows after Enter on the matching row
  int modelWidth = 0;
  int longestModel = 0; // "VEK-84P" and its cell's margins
  RunDialog("FileCompareWithManyTextdisplays", {},
            [&](ManyDisplaysDlg& dialog, QTableWidget& table) {
              modelWidth = table.columnWidth(1);
              longestModel = QFontMetrics(table.font()).horizontalAdvance("VEK-84P") + 6;
              auto* differences = DoubleClickRow(dialog, table, 1);
              ASSERT_NE(differences, nullptr);
              EXPECT_TRUE(differences->isVisible());
              caption = differences->windowTitle();
              for (int row = 0; row < differences->List().rowCount(); ++row) {
                listed.push_back(differences->List().item(row, 0)->data(Qt::UserRole).toInt());
              }
              // The text chosen in the list is where the user goes on after the dialog.
              differences->List().setFocus();
              differences->List().setCurrentCell(0, 0);
              QTest::keyClick(&differences->List(), Qt::Key_Return);
              table.setFocus();
              table.setCurrentCell(0, kResultColumn);
              QTest::keyClick(&table, Qt::Key_Return);
              listedAfterEnter = differences->List().rowCount();
            });
  EXPECT_EQ(listed, std::vector<int>({7}));
  EXPECT_TRUE(caption.endsWith("(COM2)")) << caption.toStdString();
  EXPECT_EQ(listedAfterEnter, 0);
  EXPECT_GE(modelWidth, longestModel);
  EXPECT_EQ(form->GetTextPage().CurrentTextIndex(), 7) << "the text chosen in the differences";
  ExpectWindowUnchanged(before);
}

// Write These Differences in a differing row's list writes only what differs to that row's
// display, and the list then shows nothing left.
TEST_F(ManyDisplaysTest, ADifferingRowWritesItsDifferences) {
  form->Displays().SetDialogs(
      new TUpDownloadDlg(ui, catalog, form.get(), *ticks[1], simulators[1]->Lines()), nullptr,
      nullptr);
  RunDialog("FileSaveToManyTextdisplays");
  sim::DisplayMemory changed = simulators[1]->Memory();
  changed.texts[7][0].replace(0, 7, "CHANGED");
  simulators[1]->SetMemory(changed);
  const std::size_t heard = simulators[1]->Log().commands.size();
  int listedAfterWrite = -1;
  QString resultAfterWrite;
  DifferencesDialog* reopened = nullptr;
  int listedReopened = -1;
  RunDialog("FileCompareWithManyTextdisplays", {},
            [&](ManyDisplaysDlg& dialog, QTableWidget& table) {
              auto* differences = DoubleClickRow(dialog, table, 1);
              ASSERT_NE(differences, nullptr);
              auto* write = differences->findChild<QPushButton*>("WriteDifferencesButton");
              ASSERT_TRUE(write->isEnabled());
              const QString done = Text("sButtonOk");
              ModalDriver closer([&done] {
                auto* log = qobject_cast<TUpDownloadDlg*>(QApplication::activeModalWidget());
                auto* button = log ? log->findChild<QPushButton*>("Cancel") : nullptr;
                if (button == nullptr || button->text() != done) {
                  return false;
                }
                button->click();
                return true;
              });
              write->click();
              EXPECT_TRUE(closer.Finished());
              listedAfterWrite = differences->List().rowCount();
              resultAfterWrite = table.item(1, kResultColumn)->text();
              differences->close();
              reopened = DoubleClickRow(dialog, table, 1);
              listedReopened = reopened != nullptr ? reopened->List().rowCount() : -1;
            });
  EXPECT_EQ(listedAfterWrite, 0);
  EXPECT_EQ(resultAfterWrite, Text("sManyOk")) << "the row says what the display holds now";
  EXPECT_EQ(listedReopened, 0) << "the row opens what was found after the write";
  EXPECT_EQ(Held(1, 7), "WRITTEN");
  const std::vector<std::uint8_t> commands = simulators[1]->Log().commands;
  EXPECT_EQ(std::count(commands.begin() + static_cast<long>(heard), commands.end(), 0x84), 1);
}

// Texts the displays would show otherwise are sent to several displays only when the user
// says so, as to one: a No leaves every display and the window as they were.
TEST_F(ManyDisplaysTest, TextsTheDisplaysCannotShowAreSentOnlyWhenTheUserSaysSo) {
  ArrangeTexts(form->Document(), [](TTdTexts& t) { t.SetLine(7, 0, "STRA\xDF\x45"); });
  const TextsContent before = form->Texts().Content();
  bool dialogOpened = false;
  ModalDriver driver([&] {
    auto* dialog = qobject_cast<ManyDisplaysDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return false;
    }
    dialogOpened = true; // only without the question: closed, so that the test goes on
    dialog->findChild<QPushButton*>("Close")->click();
    return true;
  });
  for (const char* action : {"FileSaveToManyTextdisplays", "FileCompareWithManyTextdisplays"}) {
    ui.answers = {DialogButton::No};
    ui.questions.clear();
    form->findChild<QAction*>(action)->trigger();
    ASSERT_EQ(ui.questions.size(), 1U) << action;
    EXPECT_NE(ui.questions[0].text.find("007"), std::string::npos) << ui.questions[0].text;
  }
  EXPECT_FALSE(dialogOpened);
  for (int display = 0; display < kPorts; ++display) {
    EXPECT_TRUE(simulators.at(static_cast<std::size_t>(display))->Log().commands.empty());
  }
  ExpectWindowUnchanged(before);
}

// Stop ends every running port, each row says so, and the window's texts are untouched;
// Escape while ports run stops them and closes the window once all have ended.
TEST_F(ManyDisplaysTest, StopEndsEveryPortAndEscapeClosesOnceAllHaveEnded) {
  QStringList results;
  int phase = 0;
  ModalDriver driver([&] {
    auto* dialog = qobject_cast<ManyDisplaysDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return phase == 5;
    }
    auto& table = *dialog->findChild<QTableWidget*>("PortTable");
    switch (phase) {
    case 0:
    case 3:
      dialog->findChild<QPushButton*>("Start")->click();
      break;
    case 1:
      EXPECT_FALSE(dialog->findChild<QPushButton*>("Close")->isEnabled());
      dialog->findChild<QPushButton*>("Stop")->click();
      break;
    case 2:
      if (dialog->Running()) {
        return false;
      }
      for (int row = 0; row < table.rowCount(); ++row) {
        results << table.item(row, kResultColumn)->text();
      }
      break;
    case 4:
      QTest::keyClick(dialog, Qt::Key_Escape);
      break;
    default:
      return false;
    }
    ++phase;
    return false;
  });
  const TextsContent before = form->Texts().Content();
  form->findChild<QAction*>("FileSaveToManyTextdisplays")->trigger();
  // The window closed by itself after Escape, the driver having sent it.
  EXPECT_EQ(phase, 5);
  EXPECT_FALSE(driver.Expired());
  const QString stopped = Text("sManyStopped");
  EXPECT_EQ(results, QStringList({stopped, stopped, stopped}));
  ExpectWindowUnchanged(before);
}

} // namespace
} // namespace dz::test
