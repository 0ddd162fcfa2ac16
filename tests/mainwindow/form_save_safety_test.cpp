// The main window keeps other files and interrupted saves safe: Save As asks before it
// replaces another file, and a file whose save was killed half-way is offered its old
// bytes back when it is opened or saved next.

#include "form_fixture.h"

#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/qt_arranged_texts.h"
#include "texts/td_texts.h"

#include <QAction>

#include <sys/wait.h>
#include <unistd.h>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

class SaveSafetyTest : public FormFixture {
protected:
  void SetUp() override { Start(); }
  void Edit(const std::string& line) {
    test::ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetLine(0, 0, line); });
    test::ArrangeUnsaved(form->Document(), true);
  }
  void Trigger(const char* action) { form->findChild<QAction*>(action)->trigger(); }
};

TEST_F(SaveSafetyTest, SaveAsOntoAnExistingFileAsksFirst) {
  const fs::path other = TextFile("other.txt", {"OTHER"});
  const std::string before = ReadFile(other);
  Edit("MINE");

  ui.fileNames = {other.string()};
  ui.answers = {DialogButton::No};
  Trigger("FileSaveAs1");
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].buttons, (std::vector{DialogButton::Yes, DialogButton::No}));
  EXPECT_NE(ui.questions[0].text.find(other.string()), std::string::npos) << ui.questions[0].text;
  EXPECT_EQ(ReadFile(other), before);
  EXPECT_EQ(form->CurrentFileName(), "");
  EXPECT_TRUE(form->Document().Unsaved());

  ui.fileNames = {other.string()};
  ui.answers = {DialogButton::Yes};
  Trigger("FileSaveAs1");
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_NE(ReadFile(other).find("MINE"), std::string::npos);
  EXPECT_EQ(form->CurrentFileName(), other.string());

  Edit("AGAIN"); // as the document's own file it replaces nothing else
  ui.fileNames = {other.string()};
  Trigger("FileSaveAs1");
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_NE(ReadFile(other).find("AGAIN"), std::string::npos);
}

// Another user, in a folder everyone may write to, plants a link where the texts are to go
// and a copy under the name a killed save of ours would leave: neither is taken for ours.
TEST_F(SaveSafetyTest, WhatAnotherUserPlantsInASharedFolderIsRefusedOrPassedOver) {
  if (!CanActAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  }
  const fs::path shared = SharedFolder(dir.Path(), "shared", ::geteuid());
  const fs::path victim = dir.Path() / "victim.txt";
  WriteBytes(victim, "victim");
  const fs::path link = shared / "out.txt";
  ASSERT_TRUE(RunAsNobody({"/bin/ln", "-s", victim.string(), link.string()}));
  Edit("MINE");
  ui.fileNames = {link.string()};
  ui.answers = {DialogButton::Yes}; // replace what is there
  Trigger("FileSaveAs1");
  EXPECT_EQ(ReadBytes(victim), "victim");
  ASSERT_FALSE(ui.infos.empty());
  EXPECT_NE(ui.infos.back().find(link.string()), std::string::npos) << ui.infos.back();
  EXPECT_NE(ui.infos.back().find("nobody"), std::string::npos) << ui.infos.back();
  EXPECT_TRUE(form->Document().Unsaved());

  const fs::path file = shared / "f.txt";
  fs::copy_file(TextFile("f.txt", {"MINE"}), file);
  const fs::path planted = shared / ".f.txt~dizazuz-old-3999999-abcdef";
  ASSERT_TRUE(RunAsNobody({"/bin/cp", victim.string(), planted.string()}));
  const std::size_t asked = ui.questions.size();
  form->Files().OpenFile(file.string());
  EXPECT_EQ(ui.questions.size(), asked) << "no copy is offered";
  EXPECT_EQ(form->Texts().GetLine(0, 0), "MINE");
}

// The state a save killed while rewriting `file` in place leaves: the file cut short and
// the copy of its old bytes beside it, named for a process that is gone.
fs::path KilledSaveOf(const fs::path& file) {
  const pid_t gone = ::fork();
  if (gone == 0) {
    ::_exit(0);
  }
  ::waitpid(gone, nullptr, 0);
  const fs::path copy = file.parent_path() / ("." + file.filename().string() + "~dizazuz-old-" +
                                              std::to_string(gone) + "-x1y2z3");
  fs::copy_file(file, copy);
  WriteBytes(file, "PRODUCT TYPE = VEK");
  return copy;
}

TEST_F(SaveSafetyTest, OpenAfterAKilledSaveOffersTheOldBytesBack) {
  const fs::path file = TextFile("B.txt", {"WHOLE"});
  const std::string whole = ReadFile(file);
  const fs::path copy = KilledSaveOf(file);

  ui.answers = {DialogButton::Yes};
  form->Files().OpenFile(file.string());
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].text.find(file.string()), std::string::npos) << ui.questions[0].text;
  EXPECT_EQ(ReadFile(file), whole);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(form->Texts().GetLine(0, 0), "WHOLE");
  EXPECT_EQ(form->CurrentFileName(), file.string());
}

TEST_F(SaveSafetyTest, SaveAfterAKilledSaveAsksAndEachAnswerIsKept) {
  const fs::path file = TextFile("B.txt", {"WHOLE"});
  form->Files().OpenFile(file.string());
  const fs::path copy = KilledSaveOf(file);
  Edit("NEWER");

  // The cut-short file is a change on disk the save asks about first; then the copy.
  ui.answers = {DialogButton::Yes, DialogButton::Cancel};
  Trigger("FileSave1");
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_NE(ui.questions[1].text.find(file.string()), std::string::npos) << ui.questions[1].text;
  EXPECT_TRUE(fs::exists(copy)) << "Cancel leaves the copy for later";
  EXPECT_NE(ReadFile(file).find("NEWER"), std::string::npos) << "the save itself goes on";

  Edit("NEWEST");
  ui.answers = {DialogButton::No};
  Trigger("FileSave1");
  EXPECT_EQ(ui.questions.size(), 3u);
  EXPECT_FALSE(fs::exists(copy)) << "No deletes the copy";
  EXPECT_NE(ReadFile(file).find("NEWEST"), std::string::npos);

  Trigger("FileSave1");
  EXPECT_EQ(ui.questions.size(), 3u) << "nothing is left to offer";
}

} // namespace
} // namespace dz::test
