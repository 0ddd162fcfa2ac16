// The main window's reopen list: the menu, the list across restarts, and opening from it.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "texts/td_texts.h"

#include <QAction>
#include <QMenu>

namespace dz::test {
namespace {

// Opens files by name or through the menu's own actions, then compares three views that must
// agree: the menu items, the window's RecentFiles() and its current file. Answers queued in
// ui.answers stand in for the user, and ui.questions grows with each question asked, so its size
// is checked as a running total. Restarts are played by destroying the form and calling Start()
// again, which leaves storage as the one way for the list to survive.
class FormReopenTest : public FormFixture {
protected:
  // Looks the action up by name at each call, so after a restart it yields the new window's item.
  // The result is dereferenced unchecked: the index must belong to an existing item, and the tests
  // use 0 to 4.
  QAction& Item(int index) const {
    return *form->findChild<QMenu*>("Reopen1")->findChild<QAction*>(
        QStringLiteral("ViewFile%1").arg(index));
  }

  // Starts the window and opens a.txt, then b.txt: the list holds b, a.
  void StartWithTwoOpened() {
    Start();
    form->Files().OpenFile(a.string());
    form->Files().OpenFile(b.string());
  }

  // Both files are made while the fixture is constructed, so they exist before a test body calls
  // Start().
  std::filesystem::path a = TextFile("a.txt", {"A"});
  std::filesystem::path b = TextFile("b.txt", {"B"});
};

TEST_F(FormReopenTest, WithoutAStoredListTheMenuShowsOneGreyedItem) {
  Start();
  EXPECT_EQ(form->IniFileName(), SettingsFile().parent_path() / "DIZAZUZ.INI");
  EXPECT_EQ(Item(0).text(), ".....................");
  EXPECT_TRUE(Item(0).isVisible());
  EXPECT_FALSE(Item(0).isEnabled());
  for (int i = 1; i < 5; ++i) {
    EXPECT_FALSE(Item(i).isVisible()) << i;
  }
}

TEST_F(FormReopenTest, OpenedFilesHeadTheListAcrossARestart) {
  StartWithTwoOpened();
  // In Qt menu text the ampersand makes the following digit the item's keyboard mnemonic.
  EXPECT_EQ(Item(0).text().toStdString(), "&0: " + b.string());
  EXPECT_EQ(Item(1).text().toStdString(), "&1: " + a.string());
  EXPECT_FALSE(Item(2).isVisible());

  // The old window must be gone before the second Start(), which gets no file name: b.txt can
  // become current only through the stored list.
  form.reset();
  WriteSettings("\"AutoLoadLastUsedFile\"=dword:00000001\n");
  Start();
  EXPECT_EQ(form->RecentFiles()[0], b.string());
  EXPECT_EQ(form->RecentFiles()[1], a.string());
  EXPECT_EQ(form->CurrentFileName(), b.string()) << "the list is read before the last file opens";
}

TEST_F(FormReopenTest, AnItemAsksTheSaveQuestionBeforeItOpensItsFile) {
  StartWithTwoOpened();
  ArrangeTexts(form->Document(), [&](TTdTexts& t) { t.SetLine(0, 0, "UNSAVED"); });
  ArrangeUnsaved(form->Document(), true); // unsaved, as after an edit
  ui.answers = {DialogButton::Cancel};
  Item(1).trigger();
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(form->CurrentFileName(), b.string());
  EXPECT_EQ(form->Texts().GetLine(0, 0), "UNSAVED");
  EXPECT_TRUE(form->Document().Unsaved());

  // Cancel left the order b, a, so item 1 is still a.txt. Opening it moves it to the front and
  // gives a, b.
  ui.answers = {DialogButton::No};
  Item(1).trigger();
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(form->CurrentFileName(), a.string());
  EXPECT_EQ(form->Texts().GetLine(0, 0), "A");
  EXPECT_EQ(form->RecentFiles()[0], a.string());
  EXPECT_EQ(form->RecentFiles()[1], b.string());
}

TEST_F(FormReopenTest, AnItemWhoseFileIsGoneSaysSoAndOffersToRemoveIt) {
  StartWithTwoOpened();
  // Removed only after it was opened, so the entry outlives its file.
  std::filesystem::remove(a);
  ui.answers = {DialogButton::No};
  Item(1).trigger();
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].buttons, (std::vector{DialogButton::Yes, DialogButton::No}));
  EXPECT_NE(ui.questions[0].text.find(a.string()), std::string::npos) << ui.questions[0].text;
  EXPECT_EQ(form->CurrentFileName(), b.string());
  EXPECT_EQ(form->RecentFiles()[1], a.string()) << "No keeps the entry";

  ui.answers = {DialogButton::Yes};
  Item(1).trigger();
  EXPECT_EQ(form->RecentFiles()[0], b.string());
  EXPECT_EQ(form->RecentFiles()[1], "");
  EXPECT_FALSE(Item(1).isVisible());
  EXPECT_TRUE(ui.infos.empty());
  EXPECT_EQ(form->CurrentFileName(), b.string());
}

// The working folder of this process, changed for the object's lifetime.
class WorkingFolder {
public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : m_old(std::filesystem::current_path()) {
    // m_old is already set by the initializer, before the folder changes.
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(m_old); }
  // A copy would restore the old folder a second time, at the end of its own lifetime.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
  std::filesystem::path m_old;
};

// A relative name or a link given in one working folder names the same file from
// another: the list keeps the absolute name of the file behind the link.
TEST_F(FormReopenTest, TheListNamesTheSameFilesFromAnotherWorkingFolder) {
  const auto x = dir.Path() / "X";
  const auto y = dir.Path() / "Y";
  std::filesystem::create_directories(x / "sub");
  std::filesystem::create_directories(y / "sub");
  // Both files now share the relative name sub/t.txt, and only their contents, A and B, tell which
  // one was opened.
  std::filesystem::rename(a, x / "sub" / "t.txt");
  std::filesystem::rename(b, y / "sub" / "t.txt");
  // A relative link target is resolved from the link's own folder, so this leads to X/sub/t.txt
  // from any working folder.
  std::filesystem::create_symlink("sub/t.txt", x / "link.txt");
  {
    const WorkingFolder inX(x);
    Start({"sub/t.txt"});
    form->Files().OpenFile("link.txt");
  }
  const std::string inXName = (x / "sub" / "t.txt").string();
  EXPECT_EQ(form->RecentFiles()[0], inXName);
  EXPECT_EQ(form->RecentFiles()[1], "") << "the link names the same file, listed once";
  EXPECT_EQ(form->CurrentFileName(), inXName);

  form.reset();
  // From here on sub/t.txt would mean Y's file, so a list holding the relative name would open B.
  const WorkingFolder inY(y);
  Start();
  Item(0).trigger();
  EXPECT_EQ(form->CurrentFileName(), inXName);
  EXPECT_EQ(form->Texts().GetLine(0, 0), "A") << "the file of X, not Y's file of that name";
  test::ArrangeTexts(form->Document(), [](TTdTexts& t) { t.SetLine(0, 0, "SAVED FROM Y"); });
  test::ArrangeUnsaved(form->Document(), true);
  form->findChild<QAction*>("FileSave1")->trigger();
  EXPECT_NE(ReadFile(x / "sub" / "t.txt").find("SAVED FROM Y"), std::string::npos);
  // npos here means that the save did not reach Y's file.
  EXPECT_EQ(ReadFile(y / "sub" / "t.txt").find("SAVED FROM Y"), std::string::npos);
}

} // namespace
} // namespace dz::test
