// The main window's display commands, through the program's own dialogs, against the
// simulated display that COM1 names: in process on a memory line, and for one test of
// each command on a pseudo-terminal.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "common/strings.h"
#include "dialogs/check_connection_dlg.h"
#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "language/national_strings.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/kinded_line_delegate.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "platform/code_pages.h"
#include "platform/file_sha256.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/simulated_wire.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace dz::test {
namespace {

sim::SimOptions Vek72() {
  sim::SimOptions options;
  options.model = *sim::ModelNamed("VEK-72");
  return options;
}

class DisplayCommandsTest : public FormFixture {
protected:
  explicit DisplayCommandsTest(Wire wire = Wire::Memory)
      : ownTicks(MakeTicks(wire)), display(MakeDisplay(wire, Vek72())) {
    simulator.Start();
    WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n");
    // The program's windows as the program entry makes them, on a clock on which the
    // protocol's polling waits pass quickly, talking over the display's lines.
    Start({}, 1);
    upDownloadDlg = new TUpDownloadDlg(ui, catalog, form.get(), ticks, simulator.Lines());
    form->Displays().SetDialogs(
        upDownloadDlg,
        new TClockDialog(ui, catalog, form.get(), ticks, &QDateTime::currentDateTime,
                         simulator.Lines()),
        new TDlgDetectDisplayType(ui, form.get(), ticks, simulator.Lines()));
  }

  // A new window on the store `settings` holds, with only the read/write window.
  void RestartWith(const std::string& settings) {
    WriteSettings(settings);
    Start({}, 1);
    upDownloadDlg = new TUpDownloadDlg(ui, catalog, form.get(), ticks, simulator.Lines());
    form->Displays().SetDialogs(upDownloadDlg, nullptr, nullptr);
  }
  // The fixture's settings with the transfer record kept in `record`.
  static std::string WithRecord(const std::filesystem::path& record) {
    return "\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n\"TransferRecordFile\"=\"" +
           record.string() + "\"\n";
  }

  TDizAzuzForm& Form() { return *form; }
  void Trigger(const char* action) { Form().findChild<QAction*>(action)->trigger(); }
  QString Text(const char* key) { return QString::fromStdString(catalog.Lookup(key)); }

  // Presses the modal window's `button` once it reads `caption`.
  std::unique_ptr<ModalDriver> CloseWhen(const char* button, const char* captionKey) {
    return WhenReady(button, captionKey, [](QPushButton& ready) { ready.click(); });
  }

  // Presses Return in the modal window once its `button` reads `caption`.
  std::unique_ptr<ModalDriver> ReturnWhen(const char* button, const char* captionKey) {
    return WhenReady(button, captionKey, [](QPushButton& ready) {
      QWidget* focused = QApplication::focusWidget();
      QTest::keyClick(focused != nullptr ? focused : ready.window(), Qt::Key_Return);
    });
  }

  // Runs `act` once the modal window's `button` is enabled and reads `captionKey`'s text.
  std::unique_ptr<ModalDriver> WhenReady(const char* button, const char* captionKey,
                                         std::function<void(QPushButton&)> act) {
    const QString caption = Text(captionKey);
    return std::make_unique<ModalDriver>([button, caption, act] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* pushButton = modal ? modal->findChild<QPushButton*>(button) : nullptr;
      if (pushButton == nullptr || !pushButton->isEnabled() || pushButton->text() != caption) {
        return false;
      }
      act(*pushButton);
      return true;
    });
  }

  QStringList TransferLog() {
    return upDownloadDlg->findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
  }
  std::string Line(int text) { return Form().Texts().GetLine(text, 0); }

  std::unique_ptr<FakeTicks> ownTicks;
  std::unique_ptr<sim::SimulatedDisplay> display;
  FakeTicks& ticks{*ownTicks};
  sim::SimulatedDisplay& simulator{*display};
  ScopedEnv com1{"DIZAZUZ_COM1", simulator.DevicePath().c_str()};
  TUpDownloadDlg* upDownloadDlg = nullptr;
};

// One test of each command proves the way through a real serial device.
using DisplayCommandsOnPtyTest = OnPty<DisplayCommandsTest>;

// COM1 is there, but it is not the adapter chosen: nothing is sent to it.
TEST_F(DisplayCommandsTest, CommandOnAMissingAdapterSaysSoAndSendsNothing) {
  RestartWith("\"ComPort\"=dword:00000000\n\"ComPortId\"=\"fake:9\"\n"); // reads the choice
  Trigger("FileSaveToTextdisplay");
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_EQ(ui.infos[0], catalog.LookupFormat("sComPortGone", {1LL}));
  EXPECT_TRUE(simulator.Log().commands.empty());
  EXPECT_FALSE(Form().Document().Unsaved());
}

// ß reaches the display as a time/date digit: a write of a text holding it asks first, and
// No sends nothing; Yes sends it as the user insisted.
TEST_F(DisplayCommandsTest, WriteOfACharacterTheDisplayCannotShowAsksFirst) {
  test::ArrangeTexts(Form().Document(), [](TTdTexts& t) { t.SetLine(3, 1, "Ma\xDF"); });
  ui.answers = {DialogButton::No};
  Trigger("FileSaveToTextdisplay");
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_NE(ui.questions[0].text.find("Text 003, line 2, column 3, \"\u00DF\""), std::string::npos)
      << ui.questions[0].text;
  EXPECT_TRUE(simulator.Log().commands.empty());

  ui.answers = {DialogButton::Yes};
  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  EXPECT_TRUE(write->Finished());
  EXPECT_EQ(ui.questions.size(), 2U);
  EXPECT_EQ(simulator.Memory().texts[3][1].substr(0, 3), "Ma\xE1");
}

// A file that already holds ß opens with the note naming it, and a write of it asks first.
TEST_F(DisplayCommandsTest, OpenedFileHoldingACharacterTheDisplayCannotShowNotesItAndAsks) {
  const auto file = dir.Path() / "sharp.txt";
  WriteBytes(file, Utf8ToCp1252(catalog.Lookup("sFileTopText0")) + "VEK-72\r\n-- 000 --\r\nStra\xE1"
                                                                   "e\r\n\r\n");
  ui.fileNames = {file.string()};
  Trigger("FileOpen1");
  const std::string place = "Text 000, line 1, column 5, \"\u00DF\"";
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_NE(ui.infos[0].find(place), std::string::npos) << ui.infos[0];

  ui.answers = {DialogButton::No};
  Trigger("FileSaveToTextdisplay");
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_NE(ui.questions[0].text.find(place), std::string::npos) << ui.questions[0].text;
  EXPECT_TRUE(simulator.Log().commands.empty());
  EXPECT_EQ(Form().Texts().GetLine(0, 0), "Stra\xDF"
                                          "e");
  EXPECT_FALSE(Form().Document().Unsaved());
}

// A file with a line deleted opens with one note that names the cause; Save to Textdisplay,
// Compare and the several-displays commands ask before they go on, and No sends nothing.
TEST_F(DisplayCommandsTest, AFileTheReaderChangedOpensWithOneNoteAndEveryExchangeAsksFirst) {
  std::string example = ReadBytes(SourceDir() / "examples" / "texts-en.txt");
  example.erase(example.find("Ready\r\n"), 7);
  const auto file = dir.Path() / "missing.txt";
  WriteBytes(file, example);
  ui.fileNames = {file.string()};
  Trigger("FileOpen1");
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_EQ(ui.infos[0].find(catalog.LookupFormat("sReaderShifted", {11LL})), 0U) << ui.infos[0];
  EXPECT_LT(ui.infos[0].size(), 1000U) << "no list of every line";

  const std::string name = file.filename().string();
  const struct {
    const char* action;
    const char* question;
  } commands[] = {{"FileSaveToTextdisplay", "sReaderChangedWrite"},
                  {"FileCompareWithTextdisplay", "sReaderChangedCompare"},
                  {"FileSaveToManyTextdisplays", "sReaderChangedWrite"},
                  {"FileCompareWithManyTextdisplays", "sReaderChangedCompare"}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.action);
    ui.questions.clear();
    ui.answers = {DialogButton::No};
    auto* action = Form().findChild<QAction*>(c.action);
    ASSERT_NE(action, nullptr);
    action->trigger();
    ASSERT_EQ(ui.questions.size(), 1U);
    EXPECT_EQ(ui.questions[0].text, ExpandLineBreaks(catalog.LookupFormat(c.question, {name})));
    EXPECT_EQ(ui.questions[0].buttons, (std::vector{DialogButton::Yes, DialogButton::No}));
  }
  EXPECT_TRUE(simulator.Log().commands.empty());
  EXPECT_FALSE(Form().Document().Unsaved());
}

TEST_F(DisplayCommandsOnPtyTest, WriteThenReadBringsTheTextsBack) {
  ArrangeTexts(Form().Document(), [&](TTdTexts& t) { t.SetLine(7, 0, "WRITTEN"); });
  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  EXPECT_TRUE(write->Finished());
  EXPECT_EQ(simulator.Memory().texts[7][0].substr(0, 7), "WRITTEN");

  Trigger("FileNew1");
  // A step made before the read cannot be undone after it: the read replaced the texts.
  QApplication::clipboard()->setText(QStringLiteral("BEFORE"));
  Form().GetTextPage().BrowsePaste();
  ASSERT_TRUE(Form().findChild<QAction*>("UndoItem")->isEnabled());
  const std::uint8_t productBefore = Form().Texts().ProductIndex;
  ASSERT_NE(productBefore, 9);
  ui.answers.push_back(DialogButton::No);
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  EXPECT_TRUE(read->Finished());
  EXPECT_TRUE(Form().Document().Unsaved());
  EXPECT_EQ(Form().Texts().GetLine(7, 0), "WRITTEN");
  EXPECT_EQ(Form().Texts().ProductIndex, 9);
  EXPECT_EQ(Form().findChild<QComboBox*>("CBProductType")->currentText(), "VEK-72");
  EXPECT_TRUE(ui.infos.empty());

  // The read is the history's one step: undone, the unsaved texts from before come back.
  ASSERT_EQ(Form().History().count(), 1);
  auto& undo = *Form().findChild<QAction*>("UndoItem");
  EXPECT_EQ(undo.text().toStdString(),
            catalog.LookupFormat("sUndoNamed", {catalog.Lookup("sUndoRead")}));
  Trigger("UndoItem");
  EXPECT_EQ(Line(0), "BEFORE");
  EXPECT_EQ(Line(7), "");
  EXPECT_EQ(Form().Texts().ProductIndex, productBefore);
  EXPECT_FALSE(Form().Texts().SetupFromDisplay);
  EXPECT_TRUE(Form().Document().Unsaved()) << "the texts before the read were never saved";
  EXPECT_FALSE(undo.isEnabled());
  Trigger("RedoItem");
  EXPECT_EQ(Line(7), "WRITTEN");
  EXPECT_EQ(Form().Texts().ProductIndex, 9);
  EXPECT_EQ(Form().findChild<QComboBox*>("CBProductType")->currentText(), "VEK-72");
}

TEST_F(DisplayCommandsTest, UndoingAReadOfSavedTextsLeavesThemUnmodified) {
  Form().Files().OpenFile(TextFile("mine.txt", {"MINE"}).string());
  ArrangeTexts(Form().Document(), [&](TTdTexts& t) {
    t.SetAlarm(4, true);
  }); // the window holds a switch the display lacks
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  EXPECT_TRUE(read->Finished());
  EXPECT_EQ(Line(0), "");
  EXPECT_TRUE(Form().Document().Unsaved());
  EXPECT_NE(Caption().find("]* "), std::string::npos) << Caption();
  Trigger("UndoItem");
  EXPECT_EQ(Line(0), "MINE");
  EXPECT_TRUE(Form().Texts().GetAlarm(4));
  EXPECT_FALSE(Form().Document().Unsaved());
  EXPECT_EQ(Caption().rfind("[mine.txt] ", 0), 0u) << Caption();
}

// The texts the window compares: text 7 and an alarm switch on text 3, written to the
// display, and nothing unsaved.
class CompareTest : public DisplayCommandsTest {
protected:
  explicit CompareTest(Wire wire = Wire::Memory) : DisplayCommandsTest(wire) {
    ArrangeTexts(Form().Document(), [&](TTdTexts& t) { t.SetLine(7, 0, "Pump 7"); });
    ArrangeTexts(Form().Document(), [&](TTdTexts& t) { t.SetAlarm(3, true); });
    auto write = CloseWhen("Cancel", "sButtonOk");
    Trigger("FileSaveToTextdisplay");
    EXPECT_TRUE(write->Finished());
    ArrangeUnsaved(Form().Document(), false);
  }

  // Runs the command; the differences window, when it came up.
  DifferencesDialog* Compare() {
    auto read = CloseWhen("Cancel", "sButtonOk");
    Trigger("FileCompareWithTextdisplay");
    EXPECT_TRUE(read->Finished());
    auto* dialog = Form().findChild<DifferencesDialog*>("DifferencesDialog");
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
  }

  // A new window that keeps display backups in the folder it returns, on the texts the
  // display was given.
  std::filesystem::path RestartWithBackups() {
    const std::filesystem::path backups = dir.Path() / "backups";
    RestartWith("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n"
                "\"DisplayBackupFolder\"=\"" +
                backups.string() + "\"\n");
    ArrangeTexts(Form().Document(), [&](TTdTexts& t) {
      t.SetLine(7, 0, "Pump 7");
      t.SetAlarm(3, true);
    });
    ArrangeUnsaved(Form().Document(), false);
    return backups;
  }
  static std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      files.push_back(entry.path());
    }
    return files;
  }

  void ExpectWindowTextsKept() {
    EXPECT_EQ(Form().Texts().GetLine(7, 0), "Pump 7");
    EXPECT_TRUE(Form().Texts().GetAlarm(3));
    EXPECT_FALSE(Form().Document().Unsaved());
  }
};

using CompareOnPtyTest = OnPty<CompareTest>;

// Typing in the box, then a double click in the differences window: the typing is kept as
// one step of the history, and the box edits no more.
TEST_F(CompareTest, ADoubleClickInTheDifferencesStoresTheEditFirst) {
  sim::DisplayMemory memory = simulator.Memory();
  memory.texts[7][0].replace(0, 6, "Pump 8");
  simulator.SetMemory(memory);
  DifferencesDialog* dialog = Compare();
  ASSERT_NE(dialog, nullptr);
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  TextPage& page = Form().GetTextPage();
  page.BrowseGrid()->setFocus(Qt::OtherFocusReason);
  page.BrowseGridSelectCell(1, 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(page.BoxEditing());
  const std::string before = Form().Texts().GetLine(1, 0);
  QTest::keyClicks(&page.Memo1(), "typed");
  const int steps = Form().History().count();

  dialog->activateWindow();
  QApplication::setActiveWindow(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  QTableWidget& list = dialog->List();
  const QRect cell = list.visualRect(list.model()->index(0, 3));
  QTest::mouseDClick(dialog->windowHandle(), Qt::LeftButton, {},
                     list.viewport()->mapTo(dialog, cell.center()));
  EXPECT_EQ(page.BrowseGrid()->CurrentRow(), 7);
  EXPECT_EQ(Form().Texts().GetLine(1, 0), "typed" + before);
  EXPECT_EQ(Form().History().count(), steps + 1);
  EXPECT_FALSE(page.BoxEditing());
  EXPECT_TRUE(Form().isWindowModified());
  Form().findChild<QAction*>("UndoItem")->trigger();
  EXPECT_EQ(Form().Texts().GetLine(1, 0), before);
}

TEST_F(CompareOnPtyTest, DisplayHoldingTheTextsShowsNoDifference) {
  DifferencesDialog* dialog = Compare();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->List().rowCount(), 0);
  EXPECT_EQ(dialog->findChild<QLabel*>("LblSummary")->text(), Text("sNoDifferences"));
  EXPECT_EQ(upDownloadDlg->windowTitle(), Text("sComparingTexts"));
  ExpectWindowTextsKept();
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(CompareTest, OneTextAndOneSwitchDifferentAreListedAndADoubleClickSelectsTheText) {
  sim::DisplayMemory memory = simulator.Memory();
  memory.texts[7][0].replace(0, 6, "Pump \xF8"); // the variable digit 8
  memory.parameters[3] = kFlagBase;
  simulator.SetMemory(memory);

  DifferencesDialog* dialog = Compare();
  ASSERT_NE(dialog, nullptr);
  QTableWidget& list = dialog->List();
  ASSERT_EQ(list.rowCount(), 2);
  EXPECT_EQ(list.item(0, 0)->text(), "003");
  EXPECT_EQ(list.item(0, 1)->text(), Text("sDiffAlarm"));
  EXPECT_EQ(list.item(0, 2)->text(), Text("sDiffOn"));
  EXPECT_EQ(list.item(0, 3)->text(), Text("sDiffOff"));
  EXPECT_EQ(list.item(1, 0)->text(), "007");
  EXPECT_EQ(list.item(1, 2)->data(Qt::AccessibleTextRole).toString(), "Pump 7");
  EXPECT_EQ(list.item(1, 3)->data(Qt::AccessibleTextRole).toString(), "Pump 8");
  // The display's digit is a variable one: the line carries its kind, for its colour.
  const QByteArray kinds = list.item(1, 3)->data(KindedLineDelegate::kKindsRole).toByteArray();
  ASSERT_EQ(kinds.size(), 6);
  EXPECT_EQ(kinds[5], ckVariable);
  EXPECT_EQ(kinds[0], ckNormal);
  ExpectWindowTextsKept();

  // A real double click lands on the line's label and reaches the row beneath.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  const QRect cell = list.visualRect(list.model()->index(1, 3));
  const QPoint inDialog = list.viewport()->mapTo(dialog, cell.center());
  QTest::mouseDClick(dialog->windowHandle(), Qt::LeftButton, {}, inDialog);
  EXPECT_EQ(Form().GetTextPage().BrowseGrid()->CurrentRow(), 7);
  EXPECT_TRUE(Form().GetTextPage().Memo1().toPlainText().startsWith("Pump 7"));
}

// Enter on a row does what a double click does, so the keyboard reaches the text too.
TEST_F(CompareTest, EnterOnARowSelectsTheText) {
  sim::DisplayMemory memory = simulator.Memory();
  memory.texts[7][0].replace(0, 6, "Pump 9");
  simulator.SetMemory(memory);
  DifferencesDialog* dialog = Compare();
  ASSERT_NE(dialog, nullptr);
  QTableWidget& list = dialog->List();
  ASSERT_EQ(list.rowCount(), 1);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  list.setFocus();
  list.setCurrentCell(0, 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Form().GetTextPage().BrowseGrid()->CurrentRow(), 7);
}

// Write These Differences sends only what the list shows, to the display compared, after a
// check that it still holds what was read; a Compare afterwards finds nothing. A display
// changed since the comparison gets nothing, and the user hears why.
TEST_F(CompareTest, WriteTheseDifferencesThenCompareFindsNothing) {
  const std::filesystem::path backups = RestartWithBackups();
  sim::DisplayMemory memory = simulator.Memory();
  memory.texts[7][0].replace(0, 6, "Pump 8");
  memory.parameters[3] = kFlagBase;
  simulator.SetMemory(memory);
  DifferencesDialog* dialog = Compare();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->List().rowCount(), 2);
  auto* write = dialog->findChild<QPushButton*>("WriteDifferencesButton");
  ASSERT_NE(write, nullptr);
  EXPECT_EQ(write->text(), Text("sWriteTheseDifferences"));
  ASSERT_TRUE(write->isEnabled());

  // Changed meanwhile: refused, nothing written, and the list stays as it was.
  sim::DisplayMemory changed = simulator.Memory();
  changed.texts[7][0].replace(0, 6, "Pump 9");
  simulator.SetMemory(changed);
  std::size_t heard = simulator.Log().commands.size();
  auto refused = CloseWhen("Cancel", "sButtonOk");
  QTest::mouseClick(write, Qt::LeftButton);
  EXPECT_TRUE(refused->Finished());
  const auto sentSince = [&](std::size_t from) {
    const std::vector<std::uint8_t> commands = simulator.Log().commands;
    return std::vector<std::uint8_t>(commands.begin() + static_cast<long>(from), commands.end());
  };
  std::vector<std::uint8_t> sent = sentSince(heard);
  EXPECT_EQ(std::ranges::count(sent, 0x84) + std::ranges::count(sent, 0x85) +
                std::ranges::count(sent, 0x87),
            0);
  EXPECT_TRUE(TransferLog().join('\n').contains(Text("sDisplayChangedSinceCompare")))
      << TransferLog().join('\n').toStdString();
  EXPECT_EQ(dialog->List().rowCount(), 2);
  EXPECT_FALSE(std::filesystem::exists(backups)) << "no backup of a display not written";
  simulator.SetMemory(memory);

  heard = simulator.Log().commands.size();
  auto written = CloseWhen("Cancel", "sButtonOk");
  QTest::mouseClick(write, Qt::LeftButton);
  EXPECT_TRUE(written->Finished());
  sent = sentSince(heard);
  EXPECT_EQ(std::ranges::count(sent, 0x84), 1);
  EXPECT_EQ(std::ranges::count(sent, 0x87), 1);
  EXPECT_EQ(std::ranges::count(sent, 0x85), 0);
  EXPECT_TRUE(TransferLog().join('\n').contains(
      QString::fromStdString(catalog.LookupFormat("sDifferencesWritten", {1}))));
  EXPECT_EQ(dialog->List().rowCount(), 0) << "the list shows what differs after the write";
  EXPECT_FALSE(write->isEnabled());

  ASSERT_EQ(Compare(), dialog);
  EXPECT_EQ(dialog->List().rowCount(), 0);
  EXPECT_EQ(simulator.Memory().texts[7][0].substr(0, 6), "Pump 7");
  ExpectWindowTextsKept();

  // The backup holds what the display held before the write.
  const std::vector<std::filesystem::path> kept = FilesIn(backups);
  ASSERT_EQ(kept.size(), 1U);
  TTdTexts backup{ui, catalog};
  ASSERT_TRUE(backup.LoadFromFile(kept[0]));
  EXPECT_EQ(backup.GetLine(7, 0), "Pump 8");
  EXPECT_FALSE(backup.GetAlarm(3));
}

// Save to Textdisplay right after a Compare keeps what the comparison read, first.
TEST_F(CompareTest, AWholeWriteAfterACompareKeepsWhatTheDisplayHeld) {
  const std::filesystem::path backups = RestartWithBackups();
  sim::DisplayMemory memory = simulator.Memory();
  memory.texts[7][0].replace(0, 6, "Held 7");
  simulator.SetMemory(memory);
  ASSERT_NE(Compare(), nullptr);
  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  EXPECT_TRUE(write->Finished());
  EXPECT_EQ(simulator.Memory().texts[7][0].substr(0, 6), "Pump 7");
  const std::vector<std::filesystem::path> kept = FilesIn(backups);
  ASSERT_EQ(kept.size(), 1U);
  TTdTexts backup{ui, catalog};
  ASSERT_TRUE(backup.LoadFromFile(kept[0]));
  EXPECT_EQ(backup.GetLine(7, 0), "Held 7");
  EXPECT_FALSE(Form()
                   .findChild<DifferencesDialog*>("DifferencesDialog")
                   ->findChild<QPushButton*>("WriteDifferencesButton")
                   ->isEnabled())
      << "the list is of a display that holds something else now";
}

// Open, edit, save and write with the keyboard alone: the shortcuts, the list's Enter, and
// the File menu reached through its mnemonic.
TEST_F(DisplayCommandsTest, OpenEditSaveAndWriteWithTheKeyboardAlone) {
  const auto file = TextFile("keys.txt", {"OLD"});
  ShowActive();
  const auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(code), modifiers);
  };
  ui.fileNames.push_back(file.string());
  key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Line(0), "OLD");

  key(Qt::Key_Return); // the list's current text into the box
  ASSERT_EQ(QApplication::focusWidget(), &Form().GetTextPage().Memo1());
  key(Qt::Key_End);
  QTest::keyClicks(QApplication::focusWidget(), "ER");
  key(Qt::Key_Return); // stored, back to the list
  EXPECT_EQ(Line(0), "OLDER");

  key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_NE(ReadFile(file).find("OLDER"), std::string::npos);

  auto write = ReturnWhen("Cancel", "sButtonOk");
  key(Qt::Key_F, Qt::AltModifier);
  QWidget* menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_T); // Save to &Textdisplay
  EXPECT_TRUE(write->Finished());
  EXPECT_EQ(simulator.Memory().texts[0][0].substr(0, 5), "OLDER");
}

// A model the selector does not offer is edited, written and compared at its own width:
// a VEK-91 text entered and left with no typing stays whole, reaches the display whole,
// and the comparison finds nothing.
TEST_F(DisplayCommandsTest, AModelTheSelectorDoesNotOfferKeepsItsOwnLineWidth) {
  simulator.SetModel(*sim::ModelNamed("VEK-91"));
  const std::string wide = "ABCDEFGHIJKLMNOPQRSTUVWX";
  const auto file = TextFile("vek91.txt", {wide + "\r" + wide, "second\r" + wide}, 45);
  ShowActive();
  const auto key = [](Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), code, modifiers);
  };
  ui.fileNames.push_back(file.string());
  key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Line(0), wide);
  EXPECT_EQ(Form().findChild<QComboBox*>("CBProductType")->currentText(), "VEK-91");
  EXPECT_TRUE(Caption().ends_with(" - VEK-91")) << Caption();

  key(Qt::Key_Return); // into the box and out again, typing nothing
  ASSERT_EQ(QApplication::focusWidget(), &Form().GetTextPage().Memo1());
  key(Qt::Key_Return);
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  key(Qt::Key_Escape);
  EXPECT_EQ(Line(0), wide);
  EXPECT_EQ(Form().Texts().GetLine(1, 1), wide);
  EXPECT_FALSE(Form().isWindowModified());

  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(write->Finished());
  EXPECT_EQ(simulator.Memory().texts[0][0], wide);
  EXPECT_EQ(simulator.Memory().texts[1][1], wide);
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileCompareWithTextdisplay");
  ASSERT_TRUE(read->Finished());
  auto* dialog = Form().findChild<DifferencesDialog*>("DifferencesDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->List().rowCount(), 0);
}

TEST_F(CompareTest, SilentDisplayLeavesTextsAndShowsNoList) {
  simulator.SetFaults({.silent = true});
  EXPECT_EQ(Compare(), nullptr);
  EXPECT_EQ(ui.infos.size(), 1u);
  ExpectWindowTextsKept();
}

// A port that does not open and a display that stays silent: the read never got past the
// identification, so the texts, the file name, the modified mark and the text the user was
// on stay as they were.
TEST_F(DisplayCommandsTest, ReadThatFindsNoDisplayKeepsTextsFileNameAndModified) {
  const auto file = TextFile("mine.txt", {"MINE"});
  for (const bool silent : {true, false}) {
    SCOPED_TRACE(silent ? "silent display" : "port that does not open");
    Form().Files().OpenFile(file.string());
    Form().GetTextPage().BrowseGrid()->SetCurrentRow(5);
    std::optional<ScopedEnv> wrongPort;
    if (silent) {
      sim::Faults faults;
      faults.silent = true;
      simulator.SetFaults(faults);
    } else {
      simulator.SetFaults({});
      wrongPort.emplace("DIZAZUZ_COM1", "/dev/no-such-serial-device");
    }
    ui.infos.clear();
    auto read = CloseWhen("Cancel", "sButtonOk");
    Trigger("FileReadFromTextdisplay");
    EXPECT_TRUE(read->Finished());
    EXPECT_FALSE(ui.infos.empty()) << "the failure is reported";
    EXPECT_EQ(Line(0), "MINE");
    EXPECT_EQ(Form().CurrentFileName(), file.string());
    EXPECT_FALSE(Form().Document().Unsaved());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(Form().GetTextPage().BrowseGrid()->CurrentRow(), 5);
  }
}

TEST_F(DisplayCommandsTest, ReadAsksTheSaveQuestionFirstAndCancelReadsNothing) {
  ArrangeTexts(Form().Document(), [&](TTdTexts& t) { t.SetLine(0, 0, "UNSAVED"); });
  ArrangeUnsaved(Form().Document(), true); // unsaved, as after an edit
  ui.answers = {DialogButton::Cancel};
  Trigger("FileReadFromTextdisplay");
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_TRUE(simulator.Log().commands.empty()) << "the display was not asked";
  EXPECT_EQ(Line(0), "UNSAVED");
  EXPECT_TRUE(Form().Document().Unsaved());

  ui.answers = {DialogButton::No};
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  EXPECT_TRUE(read->Finished());
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(Line(0), "") << "the display's text 0 is blank";
  EXPECT_TRUE(Form().Document().Unsaved());
}

TEST_F(DisplayCommandsTest, ReadStoppedAtOnceSaysHowFarAndLeavesTheTextsAsTheyWere) {
  Form().Files().OpenFile(TextFile("mine.txt", {"MINE"}).string());
  auto* gauge = upDownloadDlg->findChild<QProgressBar*>("GaugeInfoProgress");
  QObject::connect(gauge, &QProgressBar::valueChanged, upDownloadDlg,
                   [this](int) { upDownloadDlg->findChild<QPushButton*>("Cancel")->click(); });
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  EXPECT_TRUE(read->Finished());
  const QStringList log = TransferLog();
  const auto counted = std::count_if(log.begin(), log.end(), [this](const QString& line) {
    for (long long count = 1; count < 190; ++count) {
      if (line.toStdString() == catalog.LookupFormat("sStoppedAfter", {count, 190})) {
        return true;
      }
    }
    return false;
  });
  EXPECT_EQ(counted, 1) << "the log says how many texts were read: " << log.join('|').toStdString();
  EXPECT_TRUE(log.filter(QString::fromStdString(catalog.Lookup("sUploadingDone"))).isEmpty())
      << "a stop is no finish";
  // A stopped read replaces nothing: texts, history and saved state stay as they were.
  EXPECT_EQ(Line(0), "MINE");
  EXPECT_FALSE(Form().Document().Unsaved());
  EXPECT_FALSE(Form().History().canUndo());
  EXPECT_TRUE(Form().close());
  EXPECT_TRUE(ui.questions.empty());
}

// The display answers with another text's number from text 60 on: the read fails there.
TEST_F(DisplayCommandsTest, ReadFailingPartWayLeavesTheTextsTheFileAndItsSavedState) {
  const auto mine = TextFile("mine.txt", {"MINE"});
  const std::string bytes = ReadFile(mine);
  Form().Files().OpenFile(mine.string());
  auto* gauge = upDownloadDlg->findChild<QProgressBar*>("GaugeInfoProgress");
  QObject::connect(gauge, &QProgressBar::valueChanged, upDownloadDlg, [this](int value) {
    if (value == 60) {
      auto faults = simulator.GetFaults();
      faults.wrongTextNumber = true;
      simulator.SetFaults(faults);
    }
  });
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  EXPECT_TRUE(read->Finished());
  EXPECT_FALSE(ui.infos.empty()) << "the failure is shown";
  EXPECT_EQ(Line(0), "MINE");
  EXPECT_EQ(Form().CurrentFileName(), mine.string());
  EXPECT_FALSE(Form().isWindowModified());
  EXPECT_FALSE(Form().History().canUndo());
  Form().findChild<QAction*>("FileSave1")->trigger();
  EXPECT_EQ(ReadFile(mine), bytes);
}

TEST_F(DisplayCommandsOnPtyTest, DetectionMakesTheWindowFollowTheModelAndCountsAsAChange) {
  simulator.SetModel(*sim::ModelNamed("VEK-74"));
  ASSERT_FALSE(Form().Document().Unsaved());
  auto detect = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  EXPECT_TRUE(detect->Finished());
  EXPECT_EQ(Form().Texts().ProductIndex, 21);
  EXPECT_EQ(Form().findChild<QComboBox*>("CBProductType")->currentText(), "VEK-74");
  EXPECT_TRUE(Form().Document().Unsaved());
  Trigger("UndoItem");
  EXPECT_EQ(Form().Texts().ProductIndex, 9);
  EXPECT_EQ(Form().findChild<QComboBox*>("CBProductType")->currentText(), "VEK-72");
  EXPECT_FALSE(Form().Document().Unsaved());
  Trigger("RedoItem");
  EXPECT_EQ(Form().Texts().ProductIndex, 21);
  EXPECT_TRUE(Form().Document().Unsaved());

  ArrangeUnsaved(Form().Document(), false);
  auto again = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  EXPECT_TRUE(again->Finished());
  EXPECT_FALSE(Form().Document().Unsaved()) << "the same model again changes nothing";
}

TEST_F(DisplayCommandsTest, WriteToACompatibleDisplayTakesItsModelAndCountsAsAChange) {
  ArrangeTexts(Form().Document(), [&](TTdTexts& t) {
    t.SetProduct(21, Form().Texts().LineWidth);
  }); // VEK-74 texts; the attached VEK-72 takes them
  Form().AdaptToProduct();
  ArrangeUnsaved(Form().Document(), false);
  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  EXPECT_TRUE(write->Finished());
  EXPECT_EQ(Form().Texts().ProductIndex, 9);
  EXPECT_TRUE(Form().Document().Unsaved());
}

TEST_F(DisplayCommandsTest, DetectionStoresTheEditOpenInTheBoxFirst) {
  ShowActive();
  TextEditBox& box = Form().GetTextPage().Memo1();
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_EQ(QApplication::focusWidget(), &box);
  QTest::keyClicks(&box, "NEW");
  simulator.SetModel(*sim::ModelNamed("VEK-74"));
  auto detect = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  EXPECT_TRUE(detect->Finished());
  EXPECT_EQ(Line(0).substr(0, 3), "NEW");
}

TEST_F(DisplayCommandsTest, FinishedTransferAndDetectionCloseWithReturn) {
  ShowActive();
  auto write = ReturnWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  EXPECT_TRUE(write->Finished());
  auto detect = ReturnWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  EXPECT_TRUE(detect->Finished());
}

TEST_F(DisplayCommandsOnPtyTest, ClockButtonOpensTheClockWindow) {
  auto clock = CloseWhen("OKBtn", "sClockClose");
  Form().findChild<QPushButton*>("ButtonSetClock")->click();
  EXPECT_TRUE(clock->Finished());
  EXPECT_TRUE(ui.infos.empty());
}

// A model without a clock is known before any port opens: its shortcut says so, and
// nothing reaches the display.
TEST_F(DisplayCommandsTest, ClockOfAModelWithoutOneIsRefusedBeforeThePortOpens) {
  RestartWith("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-70\"\n");
  form->Displays().SetDialogs(upDownloadDlg, new TClockDialog(ui, catalog, form.get(), ticks),
                              nullptr);
  ShowActive();
  auto clock = CloseWhen("OKBtn", "sClockClose"); // only should the window come after all
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(clock->Finished()) << "the clock window was not shown";
  EXPECT_EQ(ui.infos, std::vector<std::string>{
                          catalog.LookupFormat("sModelHasNoClock", {std::string{"VEK-70"}})});
  EXPECT_TRUE(simulator.Log().commands.empty());
}

// The user's place survives every display command that leaves the texts where they are,
// also when the display hands the texts another model and the views show them anew.
TEST_F(DisplayCommandsTest, WriteAndDetectKeepTheChosenTextAndTheCaret) {
  ArrangeTexts(Form().Document(), [](TTdTexts& t) { t.SetLine(6, 0, "SIXTH"); });
  ShowActive();
  TextListGrid& list = *Form().GetTextPage().BrowseGrid();
  const QRect row6 = list.visualRect(list.model()->index(6, TextListModel::kTextColumn));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row6.center());
  ASSERT_EQ(Form().GetTextPage().CurrentTextIndex(), 6);
  TextEditBox& box = Form().GetTextPage().Memo1();
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::keyClick(&box, Qt::Key_End);
  const int column = box.CaretColumn();
  ASSERT_GT(column, 0);

  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(write->Finished());
  EXPECT_EQ(Form().GetTextPage().CurrentTextIndex(), 6) << "after the write";
  EXPECT_EQ(box.CaretColumn(), column) << "after the write";

  simulator.SetModel(*sim::ModelNamed("VEK-74")); // the texts change model: shown anew
  auto detect = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  ASSERT_TRUE(detect->Finished());
  ASSERT_EQ(Form().Texts().ProductIndex, 21);
  EXPECT_EQ(Form().GetTextPage().CurrentTextIndex(), 6) << "after the detection";
  EXPECT_EQ(box.CaretColumn(), column) << "after the detection";
  EXPECT_EQ(box.toPlainText().left(5), "SIXTH");
}

// A model the selector does not list is shown under another entry: the status bar and the
// selector's tooltip say which model the display reported and how it is shown; a listed
// model is named too, and leaves no tooltip behind.
// A variant shows as its base model's entry, which the status bar names; a model the
// selector does not offer shows as an entry of its own, and nothing needs saying.
TEST_F(DisplayCommandsTest, DetectionSaysWhichModelItFoundAndHowTheSelectorShowsIt) {
  const QLabel& status = *Form().findChild<QLabel*>("StatusPanel2");
  const QComboBox& selector = *Form().findChild<QComboBox*>("CBProductType");
  simulator.SetModel(*sim::ModelNamed("VEK-72 /N"));
  auto detect = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  ASSERT_TRUE(detect->Finished());
  const int variant = FindProduct("VEK-72 /N");
  ASSERT_EQ(Form().Texts().ProductIndex, variant);
  const std::string shownAs = catalog.LookupFormat(
      "sModelShownAs", {std::string{"VEK-72 /N"}, selector.currentText().toStdString()});
  ASSERT_NE(selector.currentText(), "VEK-72 /N");
  EXPECT_EQ(
      status.text().toStdString(),
      catalog.LookupFormat("sDetectedModel", {std::string{"VEK-72 /N"}, std::string{"VEK-72 /N"}}) +
          " " + shownAs);
  EXPECT_EQ(selector.toolTip().toStdString(), shownAs);
  const QStringList log = upDownloadDlg->parentWidget()
                              ->findChild<TDlgDetectDisplayType*>()
                              ->findChild<QPlainTextEdit*>("Memo1")
                              ->toPlainText()
                              .split('\n');
  EXPECT_EQ(log.back().toStdString(), shownAs);

  simulator.SetModel(*sim::ModelNamed("VEK-72"));
  auto again = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  ASSERT_TRUE(again->Finished());
  EXPECT_EQ(status.text().toStdString(),
            catalog.LookupFormat("sDetectedModel", {std::string{"VEK-72"}, std::string{"VEK-72"}}));
  EXPECT_TRUE(selector.toolTip().isEmpty());

  simulator.SetModel(*sim::ModelNamed("VEK-82"));
  auto own = CloseWhen("Button1", "sOk");
  Trigger("actDetectDisplayType");
  ASSERT_TRUE(own->Finished());
  EXPECT_EQ(selector.currentText(), "VEK-82");
  EXPECT_EQ(selector.count(), 10);
  EXPECT_TRUE(selector.toolTip().isEmpty());
}

// The lines of the transfer record `file`, each parsed.
std::vector<nlohmann::json> RecordLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in{file};
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

// With a transfer record in the preferences, each write, comparison and read adds its
// line, as the command-line tool writes it. A record names the file the texts came from,
// with the SHA-256 of its bytes only while the texts are those bytes: once edited, they
// are not what the file holds. A read goes into the window, into no file.
// Help > Check Connection checks the chosen port in a window of its own and ends by asking
// the display who it is; its lines come while the window stays responsive.
TEST_F(DisplayCommandsTest, CheckConnectionChecksThePortAndAsksTheDisplay) {
  form->Displays().SetCheckConnectionDialog(
      new TCheckConnectionDlg(catalog, form.get(), ticks, simulator.Lines()));
  QString shown;
  auto check = WhenReady("CloseButton", "sOk", [&shown](QPushButton& ok) {
    shown = ok.window()->findChild<QPlainTextEdit*>("CheckLines")->toPlainText();
    ok.click();
  });
  QMenu* help = Form().menuBar()->findChild<QMenu*>("Help1");
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->actions().contains(Form().findChild<QAction*>("HelpCheckConnection1")));
  Trigger("HelpCheckConnection1");
  ASSERT_TRUE(check->Finished());
  EXPECT_TRUE(shown.contains("ok      access to ")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("the display answered: VEK-72")) << shown.toStdString();
}

// The trace the preferences name is kept for a write, and the window's Protocol view,
// opened by its button, shows the same lines as they came.
TEST_F(DisplayCommandsTest, AWriteKeepsItsTraceAndTheProtocolViewShowsIt) {
  const auto trace = dir.Path() / "write.trace";
  RestartWith("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n\"TraceFile\"=\"" +
              trace.string() + "\"\n");
  QString shown;
  auto write = WhenReady("Cancel", "sButtonOk", [&shown](QPushButton& ok) {
    QWidget* dialog = ok.window();
    auto* button = dialog->findChild<QPushButton*>("ProtocolButton");
    QTest::mouseClick(button, Qt::LeftButton);
    auto* view = dialog->findChild<QPlainTextEdit*>("ProtocolView");
    shown = view->isVisible() ? view->toPlainText() : QString{};
    ok.click();
  });
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(write->Finished());
  const std::string kept = ReadBytes(trace);
  EXPECT_NE(kept.find("read product type (0x83)"), std::string::npos) << kept.substr(0, 400);
  EXPECT_NE(kept.find("write text (0x84) 189, ETX"), std::string::npos);
  EXPECT_TRUE(shown.startsWith("      0 ms -- opening ")) << shown.left(200).toStdString();
  EXPECT_EQ(shown.count('\n') + 1,
            static_cast<qsizetype>(std::count(kept.begin(), kept.end(), '\n')))
      << "the view shows every line the file has";
}

// The clock window's exchanges keep one trace together: the read the window opens with is
// still there after the set and the read that follows it.
TEST_F(DisplayCommandsTest, TheClockWindowKeepsEveryExchangeInTheTrace) {
  const auto trace = dir.Path() / "clock.trace";
  RestartWith("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n\"TraceFile\"=\"" +
              trace.string() + "\"\n");
  form->Displays().SetDialogs(upDownloadDlg,
                              new TClockDialog(ui, catalog, form.get(), ticks,
                                               &QDateTime::currentDateTime, simulator.Lines()),
                              nullptr);
  bool sent = false;
  ModalDriver clock([&sent] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* transmit = modal ? modal->findChild<QPushButton*>("ButtonTransmitWindowTime") : nullptr;
    if (transmit == nullptr || !transmit->isEnabled()) {
      return false; // not shown yet, or the set still runs
    }
    if (!sent) {
      transmit->click();
      sent = true;
      return false;
    }
    modal->findChild<QPushButton*>("OKBtn")->click();
    return true;
  });
  Trigger("DisplaySetClock1");
  ASSERT_TRUE(clock.Finished());
  const std::string kept = ReadBytes(trace);
  const std::size_t firstRead = kept.find("read clock (0x88)");
  const std::size_t set = kept.find("set clock (0x89)");
  ASSERT_NE(set, std::string::npos) << kept.substr(0, 600);
  EXPECT_LT(firstRead, set) << "the opening read is kept";
  EXPECT_NE(kept.find("read clock (0x88)", set), std::string::npos) << "and the read after the set";
}

TEST_F(DisplayCommandsTest, EachRunAddsItsLineToTheTransferRecord) {
  const auto record = dir.Path() / "record.jsonl";
  RestartWith(WithRecord(record));
  const auto file = TextFile("mine.txt", {"MINE", "", "THIRD"});
  Form().Files().OpenFile(file.string());

  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(write->Finished());
  ArrangeTexts(Form().Document(), [](TTdTexts& t) { t.SetLine(1, 0, "EDITED"); });
  ArrangeUnsaved(Form().Document(), true);
  auto compare = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileCompareWithTextdisplay");
  ASSERT_TRUE(compare->Finished());
  ui.answers = {DialogButton::No}; // the edit is not saved before the read
  auto read = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileReadFromTextdisplay");
  ASSERT_TRUE(read->Finished());

  const std::vector<nlohmann::json> lines = RecordLines(record);
  ASSERT_EQ(lines.size(), 3U);
  for (const nlohmann::json& line : lines) {
    EXPECT_EQ(line["port"], "COM1");
    EXPECT_EQ(line["device"], simulator.DevicePath());
    EXPECT_EQ(line["model"], "VEK-72");
    EXPECT_EQ(line["message"], "");
    EXPECT_TRUE(line["time"].get<std::string>().ends_with("Z")) << line;
  }
  EXPECT_EQ(lines[0]["command"], "write");
  EXPECT_EQ(lines[0]["file"], file.string());
  EXPECT_EQ(lines[0]["sha256"], *FileSha256(file));
  EXPECT_EQ(lines[0]["texts"], 2);
  EXPECT_EQ(lines[0]["result"], "ok");
  EXPECT_EQ(lines[1]["command"], "verify");
  EXPECT_EQ(lines[1]["file"], file.string());
  EXPECT_TRUE(lines[1]["sha256"].is_null()) << lines[1];
  EXPECT_EQ(lines[1]["texts"], 3);
  EXPECT_EQ(lines[1]["result"], "differs");
  EXPECT_EQ(lines[2]["command"], "read");
  EXPECT_FALSE(lines[2].contains("file")) << lines[2];
  EXPECT_EQ(lines[2]["texts"], 2);
  EXPECT_EQ(lines[2]["result"], "ok");
  ASSERT_TRUE(ui.infos.empty());

  // A display that cannot take the texts says so only in a message box: that is the
  // failure's reason in the record.
  simulator.SetModel(*sim::ModelNamed("VEK-72P"));
  auto refused = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(refused->Finished());
  const std::vector<nlohmann::json> all = RecordLines(record);
  ASSERT_EQ(all.size(), 4U);
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_EQ(all[3]["result"], "failed");
  EXPECT_EQ(all[3]["model"], "VEK-72P");
  std::string oneLine = ui.infos[0];
  for (std::size_t at = 0; (at = oneLine.find("\r\n", at)) != std::string::npos;) {
    oneLine.replace(at, 2, " ");
  }
  EXPECT_EQ(all[3]["message"], oneLine);
  EXPECT_FALSE(all[3].contains("texts")) << all[3];
}

// The window and the command-line tool record the same failed write alike: the model the
// display named and the whole message, on one line; only when, how long, the port's name
// and the line's place in the chain differ.
// On the pseudo-terminal, where the tool's process reaches the display too.
TEST_F(DisplayCommandsOnPtyTest, TheWindowAndTheToolRecordAFailedWriteAlike) {
  const auto record = dir.Path() / "record.jsonl";
  RestartWith(WithRecord(record));
  const auto file = TextFile("mine.txt", {"MINE", "", "THIRD"});
  Form().Files().OpenFile(file.string());
  simulator.SetModel(*sim::ModelNamed("VEK-72P"));
  // The user gives the reason in the transfer window, as the tool's user does by --reason.
  const std::string reason = "new recipe, order 4711";
  auto refused = WhenReady("Cancel", "sButtonOk", [&reason](QPushButton& ok) {
    auto* field = ok.window()->findChild<QLineEdit*>("EditTransferReason");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(reason));
    ok.click();
  });
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(refused->Finished());
  // "class": the fixture's helper named Child hides it.
  class Child cli {
    std::vector<std::string> {
      (BinDir() / "dizazuz-cli").string(), "--language", "English", "write", file.string(),
          "--port", simulator.DevicePath(), "--record", record.string(), "--reason", reason
    }
  };
  EXPECT_EQ(cli.Wait(), 1) << cli.Err();

  std::vector<nlohmann::json> lines = RecordLines(record);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0]["port"], "COM1");
  EXPECT_EQ(lines[1]["port"], simulator.DevicePath());
  EXPECT_EQ(lines[0]["model"], "VEK-72P");
  EXPECT_EQ(lines[0]["display"]["model"], "VEK-72P");
  EXPECT_EQ(lines[0]["reason"], reason);
  EXPECT_EQ(lines[0]["message"].get<std::string>().find('\n'), std::string::npos);
  for (nlohmann::json& line : lines) {
    for (const char* key : {"time", "seconds", "port", "seq", "prev"}) {
      line.erase(key);
    }
  }
  EXPECT_EQ(lines[0], lines[1]);
}

// A record that cannot be added says so and why, once the transfer window has closed; the
// transfer itself took place.
TEST_F(DisplayCommandsTest, ARecordThatCannotBeAddedIsToldAndTheWriteStands) {
  const auto folder = dir.Path() / "not-a-file";
  std::filesystem::create_directory(folder);
  RestartWith(WithRecord(folder));
  ArrangeTexts(Form().Document(), [](TTdTexts& t) { t.SetLine(7, 0, "WRITTEN"); });
  auto write = CloseWhen("Cancel", "sButtonOk");
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(write->Finished());
  EXPECT_EQ(simulator.Memory().texts[7][0].substr(0, 7), "WRITTEN");
  ASSERT_EQ(ui.questions.size(), 1U);
  const std::string& told = ui.questions[0].text;
  EXPECT_EQ(told.rfind(catalog.Lookup("sTransferRecordFailed").substr(0, 20), 0), 0U) << told;
  EXPECT_NE(told.find(folder.string() + ": could not be opened for appending"), std::string::npos)
      << told;
}

} // namespace
} // namespace dz::test
