// The window's texts belong to its document: an operation that replaces them changes
// nothing unless it succeeds, the unsaved state has one source, a save that would drop
// texts from the file asks first, the file's format follows its extension, and stored
// texts are never cut to the window's line width. Driven by keys through the application.

#include "form_fixture.h"

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/find_bar.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "texts/csv_file.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace dz::test {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class DocumentTest : public FormFixture {
protected:
  void Open(const std::filesystem::path& file) {
    Start({file.string()});
    ShowActive();
    Grid().setFocus(Qt::OtherFocusReason);
  }

  TextPage& Page() { return form->GetTextPage(); }
  TextListGrid& Grid() { return *Page().BrowseGrid(); }
  QAction& Item(const char* name) { return *form->findChild<QAction*>(name); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  void SelectText(int index) {
    Grid().setFocus(Qt::OtherFocusReason);
    Page().BrowseGridSelectCell(1, index + 1);
  }
  // Types `typed` at the start of text `index`'s first line and leaves the box.
  void EditText(int index, const QString& typed) {
    SelectText(index);
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), &Page().Memo1());
    QTest::keyClicks(&Page().Memo1(), typed);
    Key(Qt::Key_Return);
  }
  // The window's state that a failed operation must leave alone.
  struct State {
    std::string file;
    std::string line0;
    int product = 0;
    bool modified = false;
    int steps = 0;
    std::string caption;
    bool operator==(const State&) const = default;
  };
  State Now() {
    return {form->CurrentFileName(),  form->Texts().GetLine(0, 0), form->Texts().ProductIndex,
            form->isWindowModified(), form->History().count(),     Caption()};
  }
};

// A file whose 201st text group makes the load fail, after 200 good ones of another model.
TEST_F(DocumentTest, AFailedOpenLeavesTextsFileHistoryAndCaptionAsTheyWere) {
  const auto mine = TextFile("mine.txt", {"MINE"}, 13);
  std::vector<std::string> lines(200, "THEIRS");
  const auto bad = TextFile("bad.txt", lines, 6); // VEK-71: texts 0 to 199
  WriteBytes(bad, ReadBytes(bad) + "-- 000 -------------\r\nONE TOO MANY\r\n\r\n");
  Open(mine);
  EditText(1, "x");
  const State before = Now();
  ASSERT_TRUE(before.modified);

  ui.answers = {DialogButton::No};
  ui.fileNames = {bad.string()};
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(ui.infos.size(), 1u) << "the load says why it failed";
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(form->Texts().GetLine(1, 0), "x");
  EXPECT_EQ(form->Texts().GetLine(5, 0), "");
}

// The save question answered No, then a file that is not there: the edit is still unsaved.
TEST_F(DocumentTest, NoToTheSaveQuestionThenAMissingFileKeepsTheEditUnsaved) {
  Open(TextFile("mine.txt", {"MINE", "TWO"}));
  EditText(1, "x");
  const State before = Now();
  ui.answers = {DialogButton::No};
  ui.fileNames = {(dir.Path() / "gone.txt").string()};
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Now(), before);
  EXPECT_TRUE(form->Document().Unsaved());

  Key(Qt::Key_Z, Qt::ControlModifier); // the edit itself: back to the saved texts
  EXPECT_FALSE(form->isWindowModified());
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(form->isWindowModified());
  ui.answers = {DialogButton::Cancel};
  EXPECT_FALSE(form->close()) << "closing asks about the edit";
  EXPECT_EQ(ui.questions.size(), 2u);
}

// 150 texts in a file headed VEK-70, whose last text number is 99.
TEST_F(DocumentTest, SavingOverAFileWithTextsBeyondItsModelAsksFirst) {
  std::vector<std::string> lines;
  for (int i = 0; i < 150; ++i) {
    lines.push_back("T" + std::to_string(i));
  }
  const auto file = TextFile("beyond.txt", lines, 13); // VEK-72P keeps them all
  std::string bytes = ReadBytes(file);
  const auto model = bytes.find("VEK-72P");
  ASSERT_NE(model, std::string::npos);
  bytes.replace(model, 7, "VEK-70");
  WriteBytes(file, bytes);
  Open(file);
  ASSERT_EQ(ui.infos.size(), 1u) << "the load notes the texts beyond the model";
  ASSERT_EQ(form->Texts().ProductIndex, 5);
  EditText(0, "x");

  const std::vector<DialogButton> choices{DialogButton::Save, DialogButton::SaveAs,
                                          DialogButton::Cancel};
  ui.answers = {DialogButton::Cancel};
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].buttons, choices);
  EXPECT_EQ(ReadBytes(file), bytes) << "Cancel writes nothing";
  EXPECT_TRUE(form->isWindowModified());

  const auto other = dir.Path() / "other.txt";
  ui.answers = {DialogButton::SaveAs};
  ui.fileNames = {other.string()};
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadBytes(file), bytes) << "Save As... leaves the file alone";
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(form->CurrentFileName(), other.string());
  EXPECT_FALSE(form->isWindowModified());

  EditText(0, "y");
  ui.answers = {DialogButton::Save};
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ui.questions.size(), 3u);
  EXPECT_EQ(ReadBytes(other).find("T120"), std::string::npos) << "Save writes the model's texts";
  EXPECT_FALSE(form->isWindowModified());
}

// A spreadsheet file opened at start-up, by Open or from the reopen list is read and saved
// as a spreadsheet.
TEST_F(DocumentTest, ACsvFileIsReadAndSavedAsASpreadsheet) {
  Start();
  TTdTexts texts(ui, catalog);
  texts.SetProduct(5);
  texts.AddText("Text 0\rSecond line");
  texts.AddText("Text 1\r");
  const auto sheet = dir.Path() / "sheet.csv";
  ASSERT_TRUE(SaveCsvFile(texts, sheet, ui, catalog));
  const std::string bom = "\xEF\xBB\xBF";
  ASSERT_EQ(ReadBytes(sheet).substr(0, 3), bom);

  for (const char* how : {"start-up", "open", "reopen"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "start-up") {
      Open(sheet);
    } else if (std::string(how) == "open") {
      Open(TextFile("first.txt", {"FIRST"}));
      ui.fileNames = {sheet.string()};
      Key(Qt::Key_O, Qt::ControlModifier);
    } else {
      Open(TextFile("first.txt", {"FIRST"}));
      form->findChild<QAction*>("ViewFile1")->trigger(); // the sheet, opened before
    }
    ASSERT_EQ(form->CurrentFileName(), sheet.string());
    EXPECT_EQ(form->Texts().GetLine(0, 0), "Text 0");
    EXPECT_EQ(form->Texts().GetLine(0, 1), "Second line");
    EXPECT_EQ(form->Texts().GetLine(1, 0), "Text 1");
    EXPECT_FALSE(form->isWindowModified());
  }
  EditText(1, "x");
  Key(Qt::Key_S, Qt::ControlModifier);
  const std::string saved = ReadBytes(sheet);
  EXPECT_EQ(saved.substr(0, 3), bom);
  EXPECT_NE(saved.find("xText 1"), std::string::npos) << saved;
  EXPECT_FALSE(form->isWindowModified());
}

// VEK-91 lines are 24 characters; the window edits at the 20 of the entry it shows.
TEST_F(DocumentTest, UndoAndReplaceKeepTheRestOfAWideTextByteForByte) {
  const std::string wide = "ABCDEFGHIJKLMNOPQRSTUVWX";
  Open(TextFile("wide.txt", {wide + "\rsecond", wide + "\rsecond"}, 45));
  ASSERT_EQ(form->Texts().GetLine(0, 0), wide);

  SelectText(0);
  Key(Qt::Key_Delete);
  ASSERT_EQ(form->Texts().GetLine(0, 0), "");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->Texts().GetLine(0, 0), wide) << "undoing the delete";

  Key(Qt::Key_H, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "second");
  auto* bar = form->findChild<FindBar*>("FindBar");
  auto* replacement = bar->findChild<QLineEdit*>("EditReplaceText");
  replacement->setText("2nd");
  replacement->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Return); // shows the first match
  Key(Qt::Key_Return); // replaces it
  EXPECT_EQ(form->Texts().GetLine(0, 1), "2nd");
  EXPECT_EQ(form->Texts().GetLine(0, 0), wide) << "Replace";
  QTest::mouseClick(bar->findChild<QPushButton*>("ButtonReplaceAll"), Qt::LeftButton);
  EXPECT_EQ(form->Texts().GetLine(1, 1), "2nd");
  EXPECT_EQ(form->Texts().GetLine(1, 0), wide) << "Replace All";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->Texts().GetLine(1, 0), wide) << "undoing Replace All";
}

} // namespace
} // namespace dz::test
