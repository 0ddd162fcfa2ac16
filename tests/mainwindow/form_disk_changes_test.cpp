// The document's file changed or removed on disk by another program or another window:
// the watcher's event brings a question, and a Save over a changed file asks first.

#include "form_fixture.h"

#include "shell/qt_ui_services.h"
#include "support/file_bytes.h"
#include "support/qt_arranged_texts.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <spawn.h>
#include <sys/wait.h>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

// Runs a program to its end; its exit status, or -1.
int RunProgram(std::vector<std::string> args) {
  // posix_spawn takes writable char pointers. These point into args, which is the function's own
  // copy and outlives the call.
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  // The null pointer marks the end of the argument list.
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The program must be given by its path, as posix_spawn does not search PATH. It returns an
  // error number on failure, and then there is no child to wait for.
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status and also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A change on disk reaches the window some time later, so the tests change the file and then wait,
// with a time limit, for a question or a message to be recorded. The answer has to be queued
// before the change, since the question may come during the wait.
class DiskChangesTest : public FormFixture {
protected:
  void SetUp() override {
    file = TextFile("doc.txt", {"ORIGINAL"});
    Start({file.string()});
  }
  // Takes the window as a parameter because some tests have a second one open on the same file.
  void Edit(TDizAzuzForm& window, const std::string& line) {
    test::ArrangeTexts(window.Document(), [&](TTdTexts& t) { t.SetLine(0, 0, line); });
    test::ArrangeUnsaved(window.Document(), true);
  }
  void Trigger(TDizAzuzForm& window, const char* action) {
    window.findChild<QAction*>(action)->trigger();
  }
  // Another program rewrites the file the way `sed -i` does: a new file renamed over it.
  void ChangeOnDisk(const std::string& from, const std::string& to) {
    // Both strings go into the sed expression as they are, so they must hold no "/" and no pattern
    // characters. sed also exits with 0 when nothing matched, so the check proves that it ran, not
    // that the text changed.
    ASSERT_EQ(RunProgram({"/bin/sed", "-i", "s/" + from + "/" + to + "/", file.string()}), 0);
  }
  // The count is the total since the test began, not the number of new questions.
  bool Asked(std::size_t count) {
    return WaitUntil([&] { return ui.questions.size() >= count; }, std::chrono::seconds(10));
  }

  fs::path file;
};

TEST_F(DiskChangesTest, AChangeWithUnsavedEditsAsksAndSoDoesTheSave) {
  Edit(*form, "MINE");
  ui.answers = {DialogButton::No}; // keep mine
  ChangeOnDisk("ORIGINAL", "THEIRS");
  ASSERT_TRUE(Asked(1)) << "the watcher noticed the change";
  // Unsaved edits add SaveAs as a third choice; without edits the question has only Yes and No.
  EXPECT_EQ(ui.questions[0].buttons,
            (std::vector{DialogButton::Yes, DialogButton::No, DialogButton::SaveAs}));
  EXPECT_NE(ui.questions[0].text.find(file.string()), std::string::npos) << ui.questions[0].text;
  EXPECT_EQ(form->Texts().GetLine(0, 0), "MINE");

  // Keeping the own texts at the first question does not settle the conflict: the save still asks,
  // and No leaves both the file and the unsaved state as they were.
  ui.answers = {DialogButton::No};
  Trigger(*form, "FileSave1");
  ASSERT_EQ(ui.questions.size(), 2u) << "the save asks before it writes over their change";
  EXPECT_EQ(ui.questions[1].buttons, (std::vector{DialogButton::Yes, DialogButton::No}));
  EXPECT_NE(ReadFile(file).find("THEIRS"), std::string::npos);
  EXPECT_TRUE(form->Document().Unsaved());

  ui.answers = {DialogButton::Yes};
  Trigger(*form, "FileSave1");
  EXPECT_NE(ReadFile(file).find("MINE"), std::string::npos);
  EXPECT_FALSE(form->Document().Unsaved());
  Edit(*form, "MINE AGAIN");
  Trigger(*form, "FileSave1");
  // The three are the watcher's question, the refused save and the confirmed save; the last save
  // adds none.
  EXPECT_EQ(ui.questions.size(), 3u) << "its own save is no change by someone else";
}

// The real box, as a person in a hurry answers it: neither key loads their change over the
// texts shown.
TEST_F(DiskChangesTest, EnterAndEscapeOnTheQuestionKeepTheTextsShown) {
  // This window opens real message boxes, while the fixture's window keeps recording its questions
  // in ui.
  QtUiServices boxes;
  TDizAzuzForm window(catalog, boxes, [] { return std::vector<ComPortEntry>{}; });
  ASSERT_TRUE(window.FormCreate(std::vector<std::string>{file.string()}));
  Edit(window, "MINE");
  std::string onDisk = "ORIGINAL";
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // Set up before the file changes, because the box blocks in its own event loop once it opens.
    // The function returns false until a visible box is there, and true once the key is sent.
    ModalDriver driver([key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) {
        return false;
      }
      QWidget* focus = QApplication::focusWidget();
      // With no focused widget the key goes to the box itself.
      QTest::keyClick(focus != nullptr ? focus : box, key);
      return true;
    });
    // Each round needs new bytes, as equal ones count as no change: ORIGINAL becomes ORIGINALX,
    // then ORIGINALXX.
    const std::string next = onDisk + "X";
    ChangeOnDisk(onDisk, next);
    onDisk = next;
    ASSERT_TRUE(WaitUntil([&] { return driver.Finished(); }, std::chrono::seconds(10))) << key;
    EXPECT_EQ(window.Texts().GetLine(0, 0), "MINE") << key;
    EXPECT_TRUE(window.Document().Unsaved()) << key;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question closed";
  }
}

TEST_F(DiskChangesTest, AChangeWithoutEditsOffersToLoadItAgain) {
  ui.answers = {DialogButton::Yes};
  ChangeOnDisk("ORIGINAL", "THEIRS");
  ASSERT_TRUE(Asked(1));
  EXPECT_EQ(ui.questions[0].buttons, (std::vector{DialogButton::Yes, DialogButton::No}));
  // Waits again, because the question is recorded before its answer has been carried out.
  EXPECT_TRUE(WaitUntil([&] { return form->Texts().GetLine(0, 0) == "THEIRS"; }));
  EXPECT_FALSE(form->Document().Unsaved());
  // sed still puts a new file in place of the old one, so only a comparison of the contents can
  // tell that nothing changed.
  ChangeOnDisk("THEIRS", "THEIRS"); // the same bytes written again
  // This wait is meant to run out: the test passes when a full second brings no second question.
  EXPECT_FALSE(WaitUntil([&] { return ui.questions.size() > 1; }, std::chrono::seconds(1)))
      << "the same bytes are no change";
}

TEST_F(DiskChangesTest, ASecondWindowSavingTheFileIsNoticedByTheFirst) {
  // Both windows share ui, so their questions land in one list and take answers from one queue.
  TDizAzuzForm second(catalog, ui, [] { return std::vector<ComPortEntry>{}; });
  const std::vector<std::string> arguments{file.string()};
  ASSERT_TRUE(second.FormCreate(arguments));
  Edit(*form, "FIRST WINDOW");
  Edit(second, "SECOND WINDOW");
  ui.answers = {DialogButton::No}; // keep the first window's texts
  Trigger(second, "FileSave1");
  ASSERT_TRUE(Asked(1)) << "the first window sees the second one's save";
  EXPECT_EQ(form->Texts().GetLine(0, 0), "FIRST WINDOW");
  ui.answers = {DialogButton::No};
  Trigger(*form, "FileSave1");
  EXPECT_EQ(ui.questions.size(), 2u) << "the first window's save asks";
  EXPECT_NE(ReadFile(file).find("SECOND WINDOW"), std::string::npos) << "kept, as answered";
}

TEST_F(DiskChangesTest, AFileDeletedOnDiskIsSaidAndTheTextsCountAsUnsaved) {
  // Checked first, so that the unsaved state below can only come from the deletion.
  EXPECT_FALSE(form->Document().Unsaved());
  fs::remove(file);
  ASSERT_TRUE(WaitUntil([&] { return !ui.infos.empty(); }, std::chrono::seconds(10)));
  EXPECT_NE(ui.infos[0].find(file.string()), std::string::npos) << ui.infos[0];
  EXPECT_TRUE(form->Document().Unsaved());
  EXPECT_EQ(Caption().rfind("[doc.txt]* ", 0), 0u) << Caption();
  Trigger(*form, "FileSave1");
  EXPECT_TRUE(ui.questions.empty()) << "writing it again replaces nobody's change";
  EXPECT_NE(ReadFile(file).find("ORIGINAL"), std::string::npos);
}

TEST_F(DiskChangesTest, APlantedFileNameShowsEscapedInTheMessage) {
  // The name holds a real newline and an escape character, both allowed in file names on Linux.
  const fs::path planted = TextFile("a\nb\x1B[31m.txt", {"ORIGINAL"});
  TDizAzuzForm second(catalog, ui, [] { return std::vector<ComPortEntry>{}; });
  const std::vector<std::string> arguments{planted.string()};
  ASSERT_TRUE(second.FormCreate(arguments));
  fs::remove(planted);
  ASSERT_TRUE(WaitUntil([&] { return !ui.infos.empty(); }, std::chrono::seconds(10)));
  const std::string& said = ui.infos[0];
  // The message must spell them out: a backslash and "n" for the newline, "\x1B" for the escape
  // character. The printable "[31m" stays as it is.
  EXPECT_NE(said.find("a\\nb\\x1B[31m.txt"), std::string::npos) << said;
  EXPECT_EQ(said.find('\x1B'), std::string::npos) << said;
  EXPECT_EQ(said.find("a\nb"), std::string::npos) << "the name's newline is no line break";
}

} // namespace
} // namespace dz::test
