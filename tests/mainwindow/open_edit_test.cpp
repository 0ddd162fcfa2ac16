// Typing still in the editing box belongs to the texts: every command that reads, sends,
// keeps or replaces them sees it while the user is still in the box, and the questions about
// unsaved texts count it. Driven by keys through the application on the shown window, with
// the simulated display that COM1 names, played in process on a memory line.

#include "form_fixture.h"
#include "support/pdf_text.h"

#include "dialogs/many_displays_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "support/simulated_wire.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTyped = "SECONDTYPED"; // text 1 with the typing that is still in the box

sim::SimOptions Vek72() {
  sim::SimOptions options;
  options.model = *sim::ModelNamed("VEK-72");
  return options;
}

class OpenEditTest : public FormFixture {
protected:
  OpenEditTest() {
    simulator.Start();
    WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n");
    file = TextFile("mine.txt", {"FIRST", "SECOND"});
    StartOn(file);
  }

  TextPage& Page() { return form->GetTextPage(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  void Trigger(const char* action) { form->findChild<QAction*>(action)->trigger(); }

  // Enters text 1 from the list, types at the end of its first line and stays in the box.
  void TypeInBox() {
    ShowActive(); // again after a modal window
    Page().BrowseGrid()->setFocus(Qt::OtherFocusReason);
    Page().BrowseGridSelectCell(1, 2);
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), &Page().Memo1());
    Key(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("TYPED"));
    ASSERT_EQ(form->Texts().GetLine(1, 0), "SECOND") << "the typing is not stored yet";
  }
  // The box still shows text 1 with the typing: the command took nothing from the user.
  bool TypingStays() {
    return Page().CurrentTextIndex() == 1 &&
           Page().Memo1().toPlainText().startsWith(QString::fromLatin1(kTyped));
  }

  // Presses the read/write window's button once the job has ended.
  std::unique_ptr<ModalDriver> CloseWhenDone() {
    return std::make_unique<ModalDriver>(
        ClickWhenItReads("Cancel", QString::fromStdString(catalog.Lookup("sButtonOk"))));
  }

  // Runs the several-displays window of `action` on every listed port, and closes it;
  // gives the first row's result.
  QString RunSeveral(const char* action) {
    bool started = false;
    QString result;
    ModalDriver driver([&] {
      auto* dialog = qobject_cast<ManyDisplaysDlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr || (started && dialog->Running())) {
        return false;
      }
      if (!started) {
        dialog->findChild<QPushButton*>("Start")->click();
        started = true;
        return false;
      }
      result = dialog->findChild<QTableWidget*>("PortTable")->item(0, 3)->text();
      dialog->findChild<QPushButton*>("Close")->click();
      return true;
    });
    Trigger(action);
    EXPECT_TRUE(driver.Finished());
    return result;
  }

  // A window on `opened`, shown and active, whose display commands run in process on the
  // display's memory line, on clocks that never wait.
  void StartOn(const fs::path& opened) {
    Start({opened.string()}, 1);
    upDownload = new TUpDownloadDlg(ui, catalog, form.get(), ticks, simulator.Lines());
    form->Displays().SetDialogs(upDownload, nullptr, nullptr);
    form->Displays().SetManyDisplaysTicks([this](std::size_t) -> TickSource& { return manyTicks; },
                                          simulator.Lines());
    ShowActive();
  }

  std::string DisplayText1() { return simulator.Memory().texts[1][0].substr(0, 11); }

  fs::path file;
  FakeTicks ticks;
  FakeTicks manyTicks;
  sim::MemoryDisplay simulator{Vek72()};
  ScopedEnv com1{"DIZAZUZ_COM1", simulator.DevicePath().c_str()};
  TUpDownloadDlg* upDownload = nullptr;
};

// Each command in turn, on the typing still in the box: what it wrote holds the typing, and
// the user is still typing in the box afterwards.
TEST_F(OpenEditTest, EveryCommandThatReadsTheTextsSeesTheTypingStillInTheBox) {
  const fs::path other = dir.Path() / "other.txt";
  const fs::path sheet = dir.Path() / "mine.csv";
  const fs::path pdf = dir.Path() / "mine.pdf";
  struct Case {
    const char* name;
    std::function<void()> run;
    std::function<std::string()> result;
  };
  const std::vector<Case> cases{
      {"Save", [&] { Key(Qt::Key_S, Qt::ControlModifier); }, [&] { return ReadFile(file); }},
      {"Save As",
       [&] {
         ui.fileNames = {other.string()};
         Trigger("FileSaveAs1");
       },
       [&] { return ReadFile(other); }},
      {"Export",
       [&] {
         ui.fileNames = {sheet.string()};
         Trigger("FileExport1");
       },
       [&] { return ReadFile(sheet); }},
      {"Export as PDF",
       [&] {
         ui.fileNames = {pdf.string()};
         Trigger("FileExportPdf1");
       },
       [&] {
         std::string all;
         for (const std::string& page : PdfPages(pdf)) {
           all += page;
         }
         return all;
       }},
      {"Write",
       [&] {
         auto write = CloseWhenDone();
         Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
         EXPECT_TRUE(write->Finished());
       },
       [&] { return DisplayText1(); }},
      {"Write to several displays", [&] { RunSeveral("FileSaveToManyTextdisplays"); },
       [&] { return DisplayText1(); }},
  };
  int number = 0;
  for (const Case& command : cases) {
    SCOPED_TRACE(command.name);
    file = TextFile("case" + std::to_string(++number) + ".txt", {"FIRST", "SECOND"});
    StartOn(file);
    simulator.SetMemory(sim::DisplayMemory::Blank(simulator.Memory().model));

    TypeInBox();
    EXPECT_TRUE(form->isWindowModified()) << "the caption counts the typing";
    command.run();
    EXPECT_NE(command.result().find(kTyped), std::string::npos) << command.result();
    EXPECT_TRUE(TypingStays());
  }
}

// Print reads the texts before its dialog opens: they hold the typing by then.
TEST_F(OpenEditTest, PrintReadsTheTextsWithTheTyping) {
  TypeInBox();
  std::string seen;
  ModalDriver driver([&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return false;
    }
    seen = form->Texts().GetLine(1, 0);
    dialog->reject();
    return true;
  });
  Trigger("FilePrint1");
  ASSERT_TRUE(driver.Finished());
  EXPECT_EQ(seen, kTyped);
  EXPECT_TRUE(TypingStays());
}

// The display holds the file's texts: each comparison finds the one text the typing still
// in the box changed, through the several-displays window and alone.
TEST_F(OpenEditTest, ComparisonsSeeTheTypingStillInTheBox) {
  auto write = CloseWhenDone();
  Trigger("FileSaveToTextdisplay");
  ASSERT_TRUE(write->Finished());
  ASSERT_EQ(DisplayText1().substr(0, 6), "SECOND");

  TypeInBox();
  EXPECT_EQ(RunSeveral("FileCompareWithManyTextdisplays"),
            QString::fromStdString(catalog.LookupFormat("sManyDiffers", {1LL})));
  EXPECT_TRUE(TypingStays());

  ShowActive();
  Page().Memo1().setFocus(Qt::OtherFocusReason);
  Key(Qt::Key_End);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MORE"));
  ASSERT_EQ(form->Texts().GetLine(1, 0), kTyped) << "the new typing is not stored yet";
  auto compare = CloseWhenDone();
  Trigger("FileCompareWithTextdisplay");
  ASSERT_TRUE(compare->Finished());
  auto* differences = form->findChild<DifferencesDialog*>("DifferencesDialog");
  ASSERT_NE(differences, nullptr);
  ASSERT_EQ(differences->List().rowCount(), 1);
  EXPECT_EQ(differences->List().item(0, 0)->text(), "001");
  EXPECT_TRUE(differences->List()
                  .item(0, 2)
                  ->data(Qt::AccessibleTextRole)
                  .toString()
                  .startsWith(QString::fromLatin1(kTyped) + "MORE"));
  EXPECT_EQ(DisplayText1().substr(0, 6), "SECOND") << "a comparison writes nothing";
}

// Someone else changes the file while the user types: the question is the one for unsaved
// texts, whose No keeps the typing in the box.
TEST_F(OpenEditTest, TheDiskChangeQuestionCountsTheTyping) {
  TypeInBox();
  ASSERT_FALSE(form->Document().Unsaved()) << "only the box holds a change";
  ui.answers = {DialogButton::No};
  // As `sed -i` does: a new file renamed over the old one.
  const fs::path theirs = TextFile("theirs.txt", {"THEIRS"});
  fs::rename(theirs, file);
  ASSERT_TRUE(WaitUntil([&] { return !ui.questions.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(ui.questions[0].buttons,
            (std::vector{DialogButton::Yes, DialogButton::No, DialogButton::SaveAs}))
      << ui.questions[0].text;
  EXPECT_TRUE(TypingStays());
}

// The typing reaches the recovery file once it pauses, as any other change does.
TEST_F(OpenEditTest, TheTypingIsKeptForRecoveryOnceItPauses) {
  const fs::path kept =
      dir.Path() / "state" / "dizazuz" / ("recovery-" + std::to_string(::getpid()) + ".txt");
  TypeInBox();
  EXPECT_TRUE(WaitUntil(
      [&] { return fs::exists(kept) && ReadFile(kept).find(kTyped) != std::string::npos; },
      std::chrono::seconds(15)));
  EXPECT_TRUE(TypingStays());
}

} // namespace
} // namespace dz::test
