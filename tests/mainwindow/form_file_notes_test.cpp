// What the main window tells when a file cannot hold the texts as they are: texts beyond
// the model's last number on opening, a normal "^" on saving. One message each, through
// the window's message seam.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "common/format.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "support/file_bytes.h"
#include "texts/td_texts.h"

#include <QAction>

namespace dz::test {
namespace {

class FormFileNotesTest : public FormFixture {
protected:
  void Trigger(const char* action) { form->findChild<QAction*>(action)->trigger(); }
};

TEST_F(FormFileNotesTest, OpeningAFileWithTextsBeyondTheModelSaysHowMany) {
  std::string bytes = Utf8ToCp1252(catalog.Lookup("sFileTopText0")) + "VEK-70\r\n";
  for (int i = 0; i < 130; ++i) {
    bytes += "-- " + std::to_string(i) + " --\r\ntext " + std::to_string(i) + "\r\n\r\n";
  }
  const auto file = dir.Path() / "many.txt";
  WriteBytes(file, bytes);
  Start();
  ui.fileNames = {file.string()};
  Trigger("FileOpen1");
  EXPECT_EQ(ui.infos, std::vector<std::string>{FormatOrRaw(catalog.Lookup("sTextsBeyondModel"),
                                                           {30LL, std::string{"VEK-70"}})});
  EXPECT_EQ(form->CurrentFileName(), file.string());
  EXPECT_EQ(form->Texts().GetLine(129, 0), "text 129");
}

// A file the reader had to change, holding a character the display shows as a digit, opens
// with one note naming both.
TEST_F(FormFileNotesTest, OpeningAFileTheReaderChangedSaysSoInOneNote) {
  const std::string bytes = Utf8ToCp1252(catalog.Lookup("sFileTopText0")) +
                            "VEK-70\r\n-- 001 --\r\nStra\xE1"
                            "e\r\n\r\n-- 000 --\r\nzero\r\n\r\n";
  const auto file = dir.Path() / "changed.txt";
  WriteBytes(file, bytes);
  Start();
  ui.fileNames = {file.string()};
  Trigger("FileOpen1");
  ASSERT_EQ(ui.infos.size(), 1U);
  const std::string& note = ui.infos[0];
  EXPECT_NE(note.find(catalog.LookupFormat("sReaderOutOfOrder", {std::string{"000, 001"}})),
            std::string::npos)
      << note;
  EXPECT_NE(note.find("Text 000, line 1, column 5, \"\u00DF\""), std::string::npos) << note;
  EXPECT_EQ(form->Texts().GetLine(0, 0), "Stra\xDF"
                                         "e")
      << "kept where the format puts it";
}

TEST_F(FormFileNotesTest, SavingATextWithANormalCaretNamesItOnce) {
  Start();
  // As a read from a display leaves it: a normal "^" in texts 1 and 12.
  ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetDisplayLine(1, 0, "a^b"); });
  ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetDisplayLine(12, 1, "^^"); });
  ArrangeUnsaved(form->Document(), true); // unsaved, as after an edit
  const auto file = dir.Path() / "caret.txt";
  ui.fileNames = {file.string()};
  Trigger("FileSaveAs1");
  EXPECT_EQ(ui.infos, std::vector<std::string>{FormatOrRaw(catalog.Lookup("sCaretNotSaved"),
                                                           {std::string{"001, 012"}})});
  EXPECT_FALSE(form->Document().Unsaved());
  EXPECT_EQ(form->Texts().GetLine(1, 0), "a^b");
  EXPECT_NE(ReadBytes(file).find("\r\nab\r\n"), std::string::npos);
}

} // namespace
} // namespace dz::test
