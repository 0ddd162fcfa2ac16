// The window's File > Import..., Export..., Export as PDF... and the choice to print empty
// texts, driven through the menu's actions with every dialog answered by the scripted UI.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "language/national_strings.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "support/file_bytes.h"
#include "support/pdf_text.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

// The data begins with the UTF-8 byte order mark. The Product row carries a name in place of a
// text number, and the first line of text 3 is quoted because it holds a comma. The second line
// uses the edit form, where "#" and "^" mark digits.
constexpr std::string_view kCsv = "\xEF\xBB\xBFText,Line 1,Line 2,Alarm\r\n"
                                  "Product,VEK-72 /N\r\n"
                                  "3,\"Übersetzt, neu\",#1^2,1\r\n";

// Each test begins with old.txt open and "OLD" in text 0. A test first fills the scripted answers
// and file names, then triggers an action, then looks at what was asked, said and written.
class FormExchangeTest : public FormFixture {
protected:
  void SetUp() override { Start({TextFile("old.txt", {"OLD"}).string()}); }

  // Puts a recognisable line in place and marks the document unsaved, so that a command which
  // replaces the texts has something to ask about.
  void Edit() {
    ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetLine(0, 0, "EDITED"); });
    ArrangeUnsaved(form->Document(), true); // unsaved, as after an edit
  }

  void Trigger(const char* action) { form->findChild<QAction*>(action)->trigger(); }

  // Joins the text of all pages, so that a search does not depend on which page something was
  // printed on.
  std::string PdfText(const fs::path& pdf) {
    std::string all;
    for (const std::string& page : PdfPages(pdf)) {
      all += page;
    }
    return all;
  }
};

TEST_F(FormExchangeTest, ImportAsksTheSaveQuestionThenReplacesTheTexts) {
  WriteBytes(dir.Path() / "in.csv", kCsv);
  Edit();
  // Cancel must stop the import before a file is even asked for, with the edit still in place.
  ui.answers = {DialogButton::Cancel};
  Trigger("FileImport1");
  EXPECT_TRUE(ui.fileRequests.empty()) << "Cancel ends the command before the dialog";
  EXPECT_EQ(form->Texts().GetLine(0, 0), "EDITED");

  // No means going on without saving. Together with the cancelled attempt that makes two questions
  // but only one file dialog.
  ui.answers = {DialogButton::No};
  ui.fileNames = {(dir.Path() / "in.csv").string()};
  Trigger("FileImport1");
  ASSERT_EQ(ui.questions.size(), 2U);
  ASSERT_EQ(ui.fileRequests.size(), 1U);
  EXPECT_NE(ui.fileRequests[0].filter.find("*.csv"), std::string::npos)
      << ui.fileRequests[0].filter;
  // The proposal is the open file's path with its extension changed to that of the exchange
  // format.
  EXPECT_EQ(ui.fileRequests[0].initialPath, (dir.Path() / "old.csv").string());
  EXPECT_TRUE(ui.infos.empty()) << ui.infos.front();
  EXPECT_EQ(form->Texts().ProductIndex, 10);
  // Text 0 is not in the CSV and is empty afterwards: an import replaces the whole set and does
  // not merge into it.
  EXPECT_EQ(form->Texts().GetLine(0, 0), "");
  EXPECT_EQ(form->Texts().GetEditLine(3, 1), "#1^2");
  EXPECT_TRUE(form->Texts().GetAlarm(3));
  // The texts are no text file yet: a later Save asks for a name, closing asks first.
  EXPECT_EQ(form->CurrentFileName(), "");
  EXPECT_TRUE(form->Document().Unsaved());
  // Empty brackets stand for a document without a file name, and the star for unsaved texts.
  EXPECT_EQ(Caption().rfind("[]* ", 0), 0U) << Caption();
  // Answering No must not have written the edit to the old file.
  EXPECT_EQ(ReadFile(dir.Path() / "old.txt").find("EDITED"), std::string::npos);
}

TEST_F(FormExchangeTest, ARefusedImportChangesNothing) {
  WriteBytes(dir.Path() / "bad.csv", "Text,Line 1,Line 2\r\n3,a,b\r\n3,c,d\r\n");
  ui.fileNames = {(dir.Path() / "bad.csv").string()};
  Trigger("FileImport1");
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_EQ(ui.infos[0], "Line 3: text 3 is given a second time.");
  // The first data row was valid by itself, yet the open document, its name and its saved state
  // all stay as they were.
  EXPECT_EQ(form->Texts().GetLine(0, 0), "OLD");
  EXPECT_EQ(form->CurrentFileName(), (dir.Path() / "old.txt").string());
  EXPECT_FALSE(form->Document().Unsaved());
}

TEST_F(FormExchangeTest, ExportWritesTheCsvAndLeavesTheDocumentAsItWas) {
  ui.fileNames = {(dir.Path() / "out.csv").string()};
  Trigger("FileExport1");
  ASSERT_EQ(ui.fileRequests.size(), 1U);
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, "csv");
  EXPECT_TRUE(ReadFile(dir.Path() / "out.csv").starts_with("\xEF\xBB\xBFText,Line 1,Line 2"));
  // The line break in front ties the 0 to the start of a row. Without it a row such as "10,OLD,"
  // would match too.
  EXPECT_NE(ReadFile(dir.Path() / "out.csv").find("\r\n0,OLD,"), std::string::npos);
  EXPECT_EQ(form->CurrentFileName(), (dir.Path() / "old.txt").string());
  EXPECT_FALSE(form->Document().Unsaved());
}

// A spreadsheet sent back by a translator is neither proposed nor replaced without a word.
TEST_F(FormExchangeTest, ExportsProposeAFreeNameAndAskBeforeReplacing) {
  // With these two names taken, each proposal has to move on to "old (2)".
  WriteBytes(dir.Path() / "old.csv", "translated");
  WriteBytes(dir.Path() / "old.pdf", "printed");
  const struct {
    const char* action;
    const char* proposal;
    const char* existing;
  } exports[] = {{"FileExport1", "old (2).csv", "old.csv"},
                 {"FileExportPdf1", "old (2).pdf", "old.pdf"}};
  for (const auto& [action, proposal, existing] : exports) {
    SCOPED_TRACE(action);
    // The UI keeps every request and question, so the lists are emptied for the counts of 1 to
    // hold in the second round.
    ui.fileRequests.clear();
    ui.questions.clear();
    const fs::path target = dir.Path() / existing;
    const std::string before = ReadFile(target);
    // The test picks the existing file, not the free name proposed, and so brings up the question
    // about replacing it.
    ui.fileNames = {target.string()};
    ui.answers = {DialogButton::No};
    Trigger(action);
    ASSERT_EQ(ui.fileRequests.size(), 1U);
    EXPECT_EQ(ui.fileRequests[0].initialPath, (dir.Path() / proposal).string());
    ASSERT_EQ(ui.questions.size(), 1U);
    EXPECT_EQ(ui.questions[0].text,
              target.string() + " already exists. Do you want to replace it?");
    EXPECT_EQ(ReadFile(target), before) << "No keeps the file";

    ui.fileNames = {target.string()};
    ui.answers = {DialogButton::Yes};
    Trigger(action);
    // The content only has to differ from the placeholder written above. What an export holds is
    // checked in other tests.
    EXPECT_NE(ReadFile(target), before) << "Yes replaces it";
  }
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(FormExchangeTest, ExportsRefuseTheOpenFileByAnyName) {
  const fs::path open = dir.Path() / "old.txt";
  const std::string before = ReadFile(open);
  // The relative target is resolved from the link's own folder, so link.csv leads to the open file
  // under another name and extension.
  fs::create_symlink("old.txt", dir.Path() / "link.csv");
  for (const char* action : {"FileExport1", "FileExportPdf1"}) {
    // Comparing names alone would miss the link. All four pairs of action and name have to be
    // refused.
    for (const fs::path& name : {open, dir.Path() / "link.csv"}) {
      ui.infos.clear();
      ui.fileNames = {name.string()};
      Trigger(action);
      ASSERT_EQ(ui.infos.size(), 1U) << action << " " << name;
      // The message gives the name as it was chosen, so for the link it says link.csv and not
      // old.txt.
      EXPECT_EQ(ui.infos[0], name.string() +
                                 " is the file the texts come from; writing to it "
                                 "would lose them. Choose another name for the output.");
      EXPECT_EQ(ReadFile(open), before);
    }
  }
  // Both names exist, but the refusal comes without the question about replacing, since a Yes
  // there could not be honoured.
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(FormExchangeTest, ExportAsPdfPrintsTheTextsAndEmptyOnesOnlyWhenAsked) {
  ui.fileNames = {(dir.Path() / "out.pdf").string()};
  Trigger("FileExportPdf1");
  ASSERT_EQ(ui.fileRequests.size(), 1U);
  EXPECT_EQ(ui.fileRequests[0].initialPath, (dir.Path() / "old.pdf").string());
  const std::string text = PdfText(dir.Path() / "out.pdf");
  EXPECT_NE(text.find("VEK-72"), std::string::npos) << text;
  EXPECT_NE(text.find("old.txt"), std::string::npos);
  EXPECT_NE(text.find("OLD"), std::string::npos);
  // The line break ties the number to the start of a line, so 001 inside other text would not
  // count.
  EXPECT_EQ(text.find("\n001"), std::string::npos) << "an empty text is left out";
  // The legend names the digits' marks, which black-and-white paper keeps apart.
  EXPECT_NE(text.find(catalog.Lookup("sVariableDigits")), std::string::npos) << text;
  EXPECT_NE(text.find(catalog.Lookup("sTimeDateDigits")), std::string::npos) << text;

  QAction* empty = form->findChild<QAction*>("FilePrintEmptyTexts");
  ASSERT_TRUE(empty->isCheckable());
  // The choice is set on the menu item itself and the next export picks it up, with no dialog in
  // between.
  empty->setChecked(true);
  ui.fileNames = {(dir.Path() / "all.pdf").string()};
  Trigger("FileExportPdf1");
  EXPECT_NE(PdfText(dir.Path() / "all.pdf").find("\n001"), std::string::npos);

  // The folder "no" does not exist, so the file cannot be created and the export has to report
  // that.
  ui.fileNames = {(dir.Path() / "no" / "folder.pdf").string()};
  Trigger("FileExportPdf1");
  ASSERT_EQ(ui.infos.size(), 1U);
  EXPECT_NE(ui.infos[0].find("could not be written"), std::string::npos) << ui.infos[0];
  // The busy state has to end after a failed export as well, or the program would go on looking
  // occupied.
  EXPECT_EQ(ui.busyDepth, 0);
}

// The user's place survives an export: the chosen text and the box's caret, as after a write.
TEST_F(FormExchangeTest, ExportsKeepTheChosenTextAndTheCaret) {
  ArrangeTexts(form->Document(), [](TTdTexts& t) { t.SetLine(6, 0, "SIXTH"); });
  // The window has to be on screen before the row's rectangle is asked for and clicked.
  ShowActive();
  TextListGrid& list = *form->GetTextPage().BrowseGrid();
  const QRect row6 = list.visualRect(list.model()->index(6, TextListModel::kTextColumn));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row6.center());
  ASSERT_EQ(form->GetTextPage().CurrentTextIndex(), 6);
  TextEditBox& box = form->GetTextPage().Memo1();
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, 4));
  // End moves the caret away from column 0. Had it stayed there, a caret reset by the export would
  // go unnoticed, and the assertion below guards against that.
  QTest::keyClick(&box, Qt::Key_End);
  const int column = box.CaretColumn();
  ASSERT_GT(column, 0);

  for (const char* action : {"FileExport1", "FileExportPdf1"}) {
    // These names are new in the folder, so no question about replacing comes up between the
    // export and the checks.
    ui.fileNames = {(dir.Path() / (std::string{action} + ".out")).string()};
    Trigger(action);
    EXPECT_EQ(form->GetTextPage().CurrentTextIndex(), 6) << action;
    EXPECT_EQ(box.CaretColumn(), column) << action;
    EXPECT_EQ(box.toPlainText().left(5), "SIXTH") << action;
  }
}

TEST_F(FormExchangeTest, PrintPreviewShowsThePages) {
  // Stays -1 if no preview with pages ever appears, so that case fails differently from a wrong
  // page count.
  int pages = -1;
  int ticks = 0;
  QTimer closer;
  // Waits for the modal preview to have its pages, then closes it; any other modal
  // window, or none after a while, is closed too, so the test cannot hang.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // The preview is recognised by the widget inside it, so any other modal window yields null
    // here and is left to the time limit.
    auto* preview = modal != nullptr ? modal->findChild<QPrintPreviewWidget*>() : nullptr;
    if (preview != nullptr && preview->pageCount() > 0) {
      pages = preview->pageCount();
    }
    // Ticks are counted only while there are no pages yet. At one every 10 ms, 500 of them allow
    // about five seconds.
    if ((modal != nullptr && pages > 0) || ++ticks > 500) {
      if (modal != nullptr) {
        modal->close();
      }
      // Without this the timer would keep firing and run the closing code again.
      closer.stop();
    }
  });
  // Has to start before the action, which returns only once the modal preview has been closed. The
  // timer fires inside the preview's own event loop.
  closer.start(10);
  Trigger("FilePrintPreview1");
  EXPECT_EQ(pages, 1);
}

TEST_F(FormExchangeTest, TheNewItemsSpeakTheChosenLanguage) {
  ASSERT_EQ(catalog.Open("German", BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  // Opening another language changes only the catalog. The menu shows it once the texts are
  // applied again.
  form->ApplyInterfaceTexts();
  EXPECT_EQ(form->findChild<QAction*>("FileImport1")->text(), QStringLiteral("&Importieren..."));
  EXPECT_EQ(form->findChild<QAction*>("FileExportPdf1")->text(),
            QStringLiteral("Als &PDF exportieren..."));
  // The shortcut must not change with the language: printing stays on Ctrl+P in German.
  EXPECT_EQ(form->findChild<QAction*>("FilePrint1")->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_P));
}

} // namespace
} // namespace dz::test
