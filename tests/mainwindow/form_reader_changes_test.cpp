// A file the reader had to change as it read it opens in the window with a note naming the
// change, and a save over that file asks before it makes the change permanent.

#include "form_fixture.h"

#include "common/strings.h"
#include "platform/code_pages.h"
#include "support/file_bytes.h"
#include "texts/td_texts.h"

#include <QAction>

namespace dz::test {
namespace {

class FormReaderChangesTest : public FormFixture {
protected:
  void Trigger(const char* action) { form->findChild<QAction*>(action)->trigger(); }

  // A VEK-72 file (one header line) with `body` after the header.
  std::filesystem::path File(const std::string& name, const std::string& body) {
    const auto file = dir.Path() / name;
    WriteBytes(file, Utf8ToCp1252(catalog.Lookup("sFileTopText0")) + "VEK-72\r\n" + body);
    return file;
  }

  void Open(const std::filesystem::path& file) {
    ui.fileNames = {file.string()};
    Trigger("FileOpen1");
    ASSERT_EQ(form->CurrentFileName(), file.string());
  }

  std::string SaveQuestion(const std::filesystem::path& file) const {
    return catalog.LookupFormat("sReaderChangedSave", {file.filename().string()});
  }
};

TEST_F(FormReaderChangesTest, EachChangeOfTheReaderIsNotedOnOpening) {
  const struct {
    const char* name;
    std::string body;
    std::string note; // empty: none
  } cases[] = {
      {"a separator without digits",
       "-- 000 --\r\na\r\n\r\n-- --- --\r\nb\r\n\r\n-- 001 --\r\nc\r\n\r\n",
       catalog.LookupFormat("sReaderNoNumber", {std::string{"5"}})},
      {"a line wider than the model", "-- 000 --\r\n\r\n" + std::string(21, 'x') + "\r\n",
       catalog.LookupFormat("sReaderCutLines", {std::string{"000"}, 20LL, std::string{"VEK-72"}})},
      {"texts out of number order", "-- 001 --\r\none\r\n\r\n-- 000 --\r\nzero\r\n\r\n",
       catalog.LookupFormat("sReaderOutOfOrder", {std::string{"000, 001"}})},
      {"a line deleted", "-- 000 --\r\na\r\n-- 001 --\r\nb\r\n\r\n-- 002 --\r\nc\r\n\r\n",
       catalog.LookupFormat("sReaderShifted", {4LL})},
      {"a lone # at a line's end", "-- 000 --\r\nPress #\r\nfor help\r\n",
       catalog.LookupFormat("sFilePlace", {3LL, 7LL})},
      {"UTF-8",
       "-- 000 --\r\nHeizhaus S\xC3\xBC"
       "d\r\n\r\n",
       catalog.Lookup("sReaderUtf8")},
      {"the last text ends after its first line", "-- 000 --\r\nzero\r\n\r\n-- 001 --\r\nlast", ""},
  };
  Start();
  int fileNumber = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.infos.clear();
    Open(File("case" + std::to_string(++fileNumber) + ".txt", c.body));
    const bool utf8 = c.note == catalog.Lookup("sReaderUtf8");
    if (c.note.empty()) {
      EXPECT_TRUE(ui.infos.empty());
      EXPECT_TRUE(form->Document().ReaderChanges().Empty());
    } else {
      ASSERT_EQ(ui.infos.size(), 1U);
      EXPECT_NE(ui.infos[0].find(c.note), std::string::npos) << ui.infos[0];
      EXPECT_EQ(form->Document().ReaderChanges().Empty(), utf8) << "UTF-8 read whole is no change";
    }
    if (utf8) {
      EXPECT_EQ(form->Texts().GetLine(0, 0), "Heizhaus S\xFC"
                                             "d");
    }
  }
  // The file an editor left without the last text's empty second line keeps that text.
  EXPECT_EQ(form->Texts().Count(), 2);
  EXPECT_EQ(form->Texts().GetLine(1, 0), "last");
  EXPECT_EQ(form->Texts().GetLine(1, 1), "");
}

// A file that holds no texts is refused on opening; the texts, their file and their
// unsaved state stay, and Ctrl+S cannot write over the refused file.
TEST_F(FormReaderChangesTest, AFileThatHoldsNoTextsIsRefusedAndTheTextsStay) {
  Start();
  const auto mine = File("mine.txt", "-- 000 --\r\nmine\r\n\r\n");
  Open(mine);
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"texts.xlsx", std::string("PK\x03\x04\x14\0\x06\0", 8) + "xl/workbook.xml",
       "sNotATextsFile"},
      {"empty.txt", "", "sEmptyTextFile"},
      {"program",
       "\x7F"
       "ELF\x02\x01\x01",
       "sNotATextsFile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.Path() / c.name;
    WriteBytes(file, c.bytes);
    ui.infos.clear();
    ui.fileNames = {file.string()};
    Trigger("FileOpen1");
    ASSERT_EQ(ui.infos.size(), 1U);
    EXPECT_EQ(ui.infos[0], catalog.LookupFormat(c.message, {file.string()}));
    EXPECT_EQ(form->CurrentFileName(), mine.string());
    EXPECT_EQ(form->Texts().GetLine(0, 0), "mine");
    Trigger("FileSave1");
    EXPECT_EQ(ReadBytes(file), c.bytes);
  }
}

// Cancel leaves the file as it is; Save writes the texts as they stand, after which the
// file holds no change of the reader's any more and a save asks nothing.
TEST_F(FormReaderChangesTest, SaveOverAChangedFileAsksFirst) {
  Start();
  const auto file = File("order.txt", "-- 001 --\r\none\r\n\r\n-- 000 --\r\nzero\r\n\r\n");
  const std::string before = ReadBytes(file);
  Open(file);
  ui.answers = {DialogButton::Cancel};
  Trigger("FileSave1");
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_EQ(ui.questions[0].text, SaveQuestion(file));
  EXPECT_EQ(ui.questions[0].buttons,
            (std::vector{DialogButton::Save, DialogButton::SaveAs, DialogButton::Cancel}));
  EXPECT_EQ(ReadBytes(file), before);

  ui.answers = {DialogButton::Save};
  Trigger("FileSave1");
  EXPECT_EQ(ui.questions.size(), 2U);
  EXPECT_NE(ReadBytes(file), before);
  EXPECT_TRUE(form->Document().ReaderChanges().Empty());
  Trigger("FileSave1");
  EXPECT_EQ(ui.questions.size(), 2U) << "the file holds the texts as they are now";
}

// Save As keeps the changed file as it is and asks nothing; the new file is the document's.
TEST_F(FormReaderChangesTest, SaveAsANewFileKeepsTheChangedOneAndNewForgetsTheChanges) {
  Start();
  const auto file = File("order.txt", "-- 001 --\r\none\r\n\r\n-- 000 --\r\nzero\r\n\r\n");
  const std::string before = ReadBytes(file);
  Open(file);
  ui.answers = {DialogButton::SaveAs};
  ui.fileNames = {(dir.Path() / "kept.txt").string()};
  Trigger("FileSave1");
  EXPECT_EQ(ui.questions.size(), 1U);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(form->CurrentFileName(), (dir.Path() / "kept.txt").string());
  EXPECT_TRUE(form->Document().ReaderChanges().Empty());

  Open(file);
  Trigger("FileNew1");
  EXPECT_TRUE(form->Document().ReaderChanges().Empty());
}

} // namespace
} // namespace dz::test
