// Unsaved texts kept in a recovery file: written a while after the changes pause (on a
// clock the test moves), removed when the texts are saved, and offered at the next start
// with Restore, Discard and Later.

#include "form_fixture.h"

#include "document/text_document.h"
#include "mainwindow/recovery_keeper.h"
#include "support/fake_ticks.h"
#include "support/file_bytes.h"
#include "support/qt_arranged_texts.h"
#include "texts/recovery_store.h"
#include "texts/td_texts.h"

#include <QAction>

#include <sys/wait.h>
#include <unistd.h>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

// The first tests drive a keeper by hand on this fixture's own document and clock; the later ones
// start the window, which has a document of its own and looks for recoveries in the same folder.
// `keeper` is declared last because it is built from the document, store and clock above it.
class RecoveryKeeperTest : public FormFixture {
protected:
  // A constructor's body runs after the members are built, so the document and the store already
  // refer to the catalog when it is opened here.
  RecoveryKeeperTest() { catalog.Open("English", BinDir() / "DIZAZUZ.MSG"); }
  fs::path Folder() const { return dir.Path() / "state" / "dizazuz"; }
  // Changes the text and marks it unsaved without calling the keeper; each test then decides when
  // to let it write.
  void Edit(const std::string& line) {
    test::ArrangeTexts(document, [&](TTdTexts& t) { t.SetLine(0, 0, line); });
    test::ArrangeUnsaved(document, true);
  }
  // The name carries this process's id, the same one the store was given. A missing file reads as
  // "", so "" means nothing has been kept.
  std::string Kept() const {
    const fs::path texts = Folder() / ("recovery-" + std::to_string(::getpid()) + ".txt");
    return fs::exists(texts) ? ReadBytes(texts) : std::string{};
  }

  FakeTicks ticks;
  TextDocument document{ui, catalog};
  RecoveryStore store{Folder(), catalog, ::getpid()};
  RecoveryKeeper keeper{document, store, ticks, {}};
};

TEST_F(RecoveryKeeperTest, TheTextsAreKeptOnceTheChangesPause) {
  Edit("FIRST");
  keeper.WriteIfDue();
  EXPECT_EQ(Kept(), "") << "not before the pause";
  // One millisecond short of the pause nothing may be written; the next one makes it due.
  ticks.Advance(RecoveryKeeper::kQuietMs - 1);
  keeper.WriteIfDue();
  EXPECT_EQ(Kept(), "");
  ticks.Advance(1);
  keeper.WriteIfDue();
  EXPECT_NE(Kept().find("FIRST"), std::string::npos);
}

TEST_F(RecoveryKeeperTest, SteadyTypingIsKeptAtTheLongestWait) {
  // An edit every 1000 ms keeps restarting the quiet time. The loop ends on the first multiple of
  // 1000 that reaches kLongestMs, so the clock then stands at that limit or less than a second
  // past it.
  for (std::uint32_t passed = 0; passed < RecoveryKeeper::kLongestMs; passed += 1000) {
    Edit("TYPING " + std::to_string(passed));
    keeper.WriteIfDue();
    EXPECT_EQ(Kept(), "") << passed;
    ticks.Advance(1000);
  }
  // This edit is fresh, so the quiet time cannot have run out: only the longest wait can cause the
  // write.
  Edit("TYPING ON");
  keeper.WriteIfDue();
  EXPECT_NE(Kept().find("TYPING ON"), std::string::npos);
}

TEST_F(RecoveryKeeperTest, SavedOrDroppedTextsTakeTheirRecoveryWithThem) {
  Edit("UNSAVED");
  keeper.WriteNow();
  EXPECT_NE(Kept().find("UNSAVED"), std::string::npos) << "at once, whatever the delay";
  // Clearing the unsaved mark is enough to remove the recovery; the keeper is not called.
  test::ArrangeUnsaved(document, false);
  EXPECT_FALSE(fs::exists(Folder() / ("recovery-" + std::to_string(::getpid()) + ".about")));
  // is_empty throws for a folder that does not exist, so this also needs the folder itself to
  // remain.
  EXPECT_TRUE(fs::is_empty(Folder()));

  Edit("AGAIN");
  keeper.WriteNow();
  EXPECT_FALSE(fs::is_empty(Folder()));
  // The document is still marked unsaved here, so the removal comes from this call alone.
  keeper.Forget(); // closing with "don't save"
  EXPECT_TRUE(fs::is_empty(Folder()));
}

// A recovery that a run which has ended left behind.
void LeftBehind(const fs::path& folder, const NationalStringList& catalog, ScriptedUi& ui,
                const std::string& fileName,
                const std::optional<FileIdentity>& seen = std::nullopt) {
  // A child that ends at once and is waited for yields the id of a process that has ended. Without
  // the wait it would linger as a zombie, whose id still counts as existing.
  const pid_t gone = ::fork();
  // _exit leaves without running the exit handlers or flushing the output buffers copied from the
  // test process.
  if (gone == 0) {
    ::_exit(0);
  }
  ::waitpid(gone, nullptr, 0);
  TTdTexts texts(ui, catalog);
  texts.SetProduct(9, 20);
  texts.AddText("RECOVERED\r");
  // No error means the write succeeded. A failed ASSERT leaves only this helper, and the calling
  // test goes on.
  ASSERT_EQ(RecoveryStore(folder, catalog, gone).Write(texts, fileName, 1700000000, seen),
            std::nullopt);
}

// The answers stand for the buttons: Cancel is Later, No is Discard and Yes, in the tests below,
// is Restore. `ui.questions` grows over all the starts, so an unchanged count of 2 at the end
// shows that the third start asked nothing.
TEST_F(RecoveryKeeperTest, AtStartLaterKeepsTheRecoveryAndDiscardRemovesIt) {
  const fs::path file = TextFile("doc.txt", {"SAVED"});
  LeftBehind(Folder(), catalog, ui, file.string());
  ui.answers = {DialogButton::Cancel};
  Start();
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].text.find(file.string()), std::string::npos);
  EXPECT_NE(form->Texts().GetLine(0, 0), "RECOVERED");
  EXPECT_FALSE(fs::is_empty(Folder()));
  form->close();

  ui.answers = {DialogButton::No};
  Start();
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_TRUE(fs::is_empty(Folder()));
  form->close();
  Start();
  EXPECT_EQ(ui.questions.size(), 2u) << "nothing is left to offer";
}

// Edited, killed, and then another program changed the file: the restore says so, and a
// save asks before it writes over that change.
TEST_F(RecoveryKeeperTest, ARestoreOfAFileChangedSinceSaysSoAndTheSaveAsks) {
  const fs::path file = TextFile("doc.txt", {"SAVED"});
  // Taken before the rename; afterwards it would describe the other program's file and no change
  // would be noticed.
  const std::optional<FileIdentity> seen = FileIdentity::Of(file);
  LeftBehind(Folder(), catalog, ui, file.string(), seen);
  const fs::path other = TextFile("other.txt", {"THEIRS"});
  fs::rename(other, file);
  const std::string theirs = ReadFile(file);

  // Only the restore question gets an answer here; the question at the save is left to its safe
  // one.
  ui.answers = {DialogButton::Yes};
  Start();
  EXPECT_EQ(form->Texts().GetLine(0, 0), "RECOVERED");
  ASSERT_EQ(ui.infos.size(), 1u);
  EXPECT_NE(ui.infos[0].find("changed by another program"), std::string::npos) << ui.infos[0];
  EXPECT_NE(ui.infos[0].find(file.string()), std::string::npos) << ui.infos[0];

  form->findChild<QAction*>("FileSave1")->trigger();
  ASSERT_EQ(ui.questions.size(), 2u) << "the save asks first";
  EXPECT_EQ(ui.questions[1].safe, DialogButton::No);
  EXPECT_EQ(ReadFile(file), theirs) << "its safe answer keeps the other program's change";
  EXPECT_TRUE(form->Document().Unsaved());
}

// Without a change since, the restore is quiet and the save just saves.
TEST_F(RecoveryKeeperTest, ARestoreOfAnUnchangedFileSavesWithoutAsking) {
  const fs::path file = TextFile("doc.txt", {"SAVED"});
  LeftBehind(Folder(), catalog, ui, file.string(), FileIdentity::Of(file));
  ui.answers = {DialogButton::Yes};
  Start();
  EXPECT_TRUE(ui.infos.empty());
  form->findChild<QAction*>("FileSave1")->trigger();
  // The one question is the offer at the start, so the save added none.
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ReadFile(file).find("RECOVERED"), std::string::npos);
}

TEST_F(RecoveryKeeperTest, UntitledTextsAreRestoredWithoutAFile) {
  LeftBehind(Folder(), catalog, ui, "");
  ui.answers = {DialogButton::Yes};
  Start();
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].text.find("(no file)"), std::string::npos) << ui.questions[0].text;
  EXPECT_EQ(form->Texts().GetLine(0, 0), "RECOVERED");
  EXPECT_EQ(form->CurrentFileName(), "");
  EXPECT_TRUE(form->Document().Unsaved());
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix:
  // empty brackets for no file name, then the star.
  EXPECT_EQ(Caption().rfind("[]* ", 0), 0u) << Caption();
}

} // namespace
} // namespace dz::test
