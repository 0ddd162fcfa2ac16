// The main window's file commands and their save question.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "texts/td_texts.h"

#include <QAction>

#include <algorithm>

namespace dz::test {
namespace {

// Replies to boxes are queued in ui.answers and ui.fileNames before the command is triggered,
// because the command asks while it runs. A file dialog that finds no queued name counts as
// cancelled. The tests then compare the texts, the file name, the caption and the bytes on disk.
class FileCommandsTest : public FormFixture {
protected:
  // Starts without a file, so the current name is empty; a test that needs an open file calls
  // Start again with its path.
  void SetUp() override { Start(); }

  // An unsaved change to the collection.
  void Edit(const std::string& line = "EDITED") {
    // The text goes straight into the document, past the editing box, so the unsaved state is set
    // in a step of its own.
    ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetLine(0, 0, line); });
    ArrangeUnsaved(form->Document(), true); // unsaved, as after an edit
  }

  // The action must exist under this object name, since the pointer is used as found. A disabled
  // action would do nothing when triggered.
  void Trigger(const char* action) { form->findChild<QAction*>(action)->trigger(); }

  // Tells the save question from other recorded questions by its warning icon and its three
  // buttons.
  std::size_t SaveQuestions() const {
    return static_cast<std::size_t>(
        std::count_if(ui.questions.begin(), ui.questions.end(), [](const auto& q) {
          return q.icon == MessageIcon::Warning && q.buttons.size() == 3;
        }));
  }
};

TEST_F(FileCommandsTest, NewAnsweredNoDiscardsTheChanges) {
  Start({TextFile("old.txt", {"OLD"}).string()});
  Edit();
  ui.answers = {DialogButton::No};
  Trigger("FileNew1");
  ASSERT_EQ(SaveQuestions(), 1u);
  EXPECT_EQ(ui.questions[0].buttons,
            (std::vector{DialogButton::Yes, DialogButton::No, DialogButton::Cancel}));
  EXPECT_NE(ui.questions[0].text.find((dir.Path() / "old.txt").string()), std::string::npos)
      << "the question names the current file: " << ui.questions[0].text;
  EXPECT_EQ(form->Texts().GetLine(0, 0), "");
  EXPECT_EQ(form->Texts().ProductIndex, 5);
  EXPECT_FALSE(form->Document().Unsaved());
  EXPECT_EQ(form->CurrentFileName(), "");
  // rfind with position 0 tests for a prefix. The space right after the brackets matters: an
  // unsaved document shows "[]* ", so this also checks that the mark is gone.
  EXPECT_EQ(Caption().rfind("[] ", 0), 0u) << Caption();
  EXPECT_EQ(ReadFile(dir.Path() / "old.txt").find("EDITED"), std::string::npos);
}

TEST_F(FileCommandsTest, CancelInTheSaveQuestionKeepsEverything) {
  Edit();
  // The edit is made once, before the loop, so the second command also shows that the first one
  // left it in place. The answer is queued anew for each round.
  for (const char* action : {"FileNew1", "FileOpen1"}) {
    ui.answers = {DialogButton::Cancel};
    Trigger(action);
    EXPECT_EQ(form->Texts().GetLine(0, 0), "EDITED") << action;
    EXPECT_TRUE(form->Document().Unsaved()) << action;
  }
  EXPECT_TRUE(ui.fileRequests.empty()) << "Open asks for no file after Cancel";
}

TEST_F(FileCommandsTest, YesWithoutAFileNameAsksForOneAndItsCancelCancelsTheCommand) {
  Edit();
  ui.answers = {DialogButton::Yes};
  Trigger("FileOpen1"); // the save dialog is cancelled: no file name queued
  // Yes leads to a save, which has no name and opens its dialog. A count of 2 would mean that the
  // open went on after the cancelled save.
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "only the save dialog, never the open dialog";
  EXPECT_EQ(form->Texts().GetLine(0, 0), "EDITED");
  EXPECT_TRUE(form->Document().Unsaved());
}

TEST_F(FileCommandsTest, YesSavesFirstThenTheCommandGoesOn) {
  Edit();
  const auto saved = dir.Path() / "saved.txt";
  const auto other = TextFile("other.txt", {"OTHER"});
  ui.answers = {DialogButton::Yes};
  // The names are taken in order: the save dialog gets saved.txt, then the open dialog gets
  // other.txt.
  ui.fileNames = {saved.string(), other.string()};
  Trigger("FileOpen1");
  EXPECT_NE(ReadFile(saved).find("EDITED"), std::string::npos);
  EXPECT_EQ(form->CurrentFileName(), other.string());
  EXPECT_EQ(form->Texts().GetLine(0, 0), "OTHER");
  EXPECT_EQ(Caption().rfind("[other.txt] ", 0), 0u) << Caption();
}

TEST_F(FileCommandsTest, OpenOfAMissingFileKeepsTextsNameAndCaption) {
  const auto file = TextFile("kept.txt", {"KEPT"});
  // Opened directly, without a dialog, so the only file request recorded later is the one from
  // FileOpen1.
  form->Files().OpenFile(file.string());
  const std::string caption = Caption();
  ui.fileNames = {(dir.Path() / "typed-but-missing.txt").string()};
  Trigger("FileOpen1");
  EXPECT_EQ(ui.infos.size(), 1u);
  EXPECT_EQ(form->Texts().GetLine(0, 0), "KEPT");
  EXPECT_EQ(form->CurrentFileName(), file.string());
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(ui.fileRequests.back().initialPath, file.string())
      << "the dialog starts at the current file";
  // Zero means that each start of the busy state was also ended on the failing path; the count of
  // calls below shows that it was entered at all.
  EXPECT_EQ(ui.busyDepth, 0);
  EXPECT_GT(ui.busyCalls, 0);
}

TEST_F(FileCommandsTest, SaveWithoutAFileNameIsSaveAs) {
  Edit("SAVE ME");
  const auto file = dir.Path() / "new.txt";
  ui.fileNames = {file.string()};
  Trigger("FileSave1");
  EXPECT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_NE(ReadFile(file).find("SAVE ME"), std::string::npos);
  EXPECT_FALSE(form->Document().Unsaved());
  EXPECT_EQ(form->CurrentFileName(), file.string());
  EXPECT_EQ(Caption().rfind("[new.txt] ", 0), 0u) << Caption();

  Edit("AGAIN");
  Trigger("FileSave1"); // now to the known file, without a dialog
  // Still the one request from the first save: 1 before, 1 after.
  EXPECT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_NE(ReadFile(file).find("AGAIN"), std::string::npos);
}

TEST_F(FileCommandsTest, SaveAsCancelledChangesNothing) {
  Edit();
  Trigger("FileSaveAs1");
  EXPECT_EQ(form->CurrentFileName(), "");
  EXPECT_TRUE(form->Document().Unsaved());
  // The star after the brackets marks the edit as still unsaved.
  EXPECT_EQ(Caption().rfind("[]* ", 0), 0u);
}

TEST_F(FileCommandsTest, SaveAsThatFailsNeitherRenamesNorListsTheFile) {
  Start({TextFile("old.txt", {"OLD"}).string()});
  Edit();
  // Copied after old.txt was opened, so the comparison below sees only what the failed Save As
  // does to the list.
  const auto recentBefore = form->RecentFiles();
  // The parent folder does not exist, so the file cannot be created whatever rights the tests run
  // with.
  const auto file = dir.Path() / "no-such-folder" / "x.txt";
  ui.fileNames = {file.string()};
  Trigger("FileSaveAs1");
  EXPECT_EQ(ui.infos.size(), 1u) << "the save reports its failure";
  EXPECT_EQ(form->CurrentFileName(), (dir.Path() / "old.txt").string());
  EXPECT_EQ(Caption().rfind("[old.txt]* ", 0), 0u);
  EXPECT_EQ(form->RecentFiles(), recentBefore);
  EXPECT_TRUE(form->Document().Unsaved());
}

TEST_F(FileCommandsTest, ExitAsksAndFollowsEachAnswer) {
  form->show();
  Edit();
  ui.answers = {DialogButton::Cancel};
  // close() returns false when the window refuses to close, here because of Cancel.
  EXPECT_FALSE(form->close());
  EXPECT_EQ(SaveQuestions(), 1u);

  ui.answers = {DialogButton::Yes}; // and the save dialog is cancelled
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());

  const auto file = dir.Path() / "exit.txt";
  ui.answers = {DialogButton::Yes};
  ui.fileNames = {file.string()};
  // Triggering the action returns no result, so success is read from the window's visibility; that
  // is why the test shows the window first.
  Trigger("FileExit1");
  EXPECT_FALSE(form->isVisible());
  EXPECT_NE(ReadFile(file).find("EDITED"), std::string::npos);
}

TEST_F(FileCommandsTest, ExitAnsweredNoClosesWithoutSaving) {
  Edit();
  ui.answers = {DialogButton::No};
  EXPECT_TRUE(form->close());
  // No file dialog was asked for, although the document has no name to save under.
  EXPECT_TRUE(ui.fileRequests.empty());
}

} // namespace
} // namespace dz::test
