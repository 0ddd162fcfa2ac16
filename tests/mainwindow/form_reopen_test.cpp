// The main window's reopen list: the menu, the list across restarts, and opening from it.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "texts/td_texts.h"

#include <QAction>
#include <QMenu>

namespace dz::test {
namespace {

class FormReopenTest : public FormFixture {
protected:
  QAction& Item(int index) const {
    return *form->findChild<QMenu*>("Reopen1")->findChild<QAction*>(
        QStringLiteral("ViewFile%1").arg(index));
  }

  // Starts the window and opens a.txt, then b.txt: the list holds b, a.
  void StartWithTwoOpened() {
    Start();
    form->OpenFile(a.string());
    form->OpenFile(b.string());
  }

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
  EXPECT_EQ(Item(0).text().toStdString(), "&0: " + b.string());
  EXPECT_EQ(Item(1).text().toStdString(), "&1: " + a.string());
  EXPECT_FALSE(Item(2).isVisible());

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

  ui.answers = {DialogButton::No};
  Item(1).trigger();
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(form->CurrentFileName(), a.string());
  EXPECT_EQ(form->Texts().GetLine(0, 0), "A");
  EXPECT_EQ(form->RecentFiles()[0], a.string());
  EXPECT_EQ(form->RecentFiles()[1], b.string());
}

TEST_F(FormReopenTest, AnItemWhoseFileIsGoneLeavesTheListAsItWas) {
  StartWithTwoOpened();
  std::filesystem::remove(a);
  Item(1).trigger();
  EXPECT_EQ(ui.infos.size(), 1u) << "the loader says why";
  EXPECT_EQ(form->CurrentFileName(), b.string());
  EXPECT_EQ(form->RecentFiles()[0], b.string());
  EXPECT_EQ(form->RecentFiles()[1], a.string());
}

} // namespace
} // namespace dz::test
