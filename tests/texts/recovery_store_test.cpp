// Recovery files: written by one process, found after it is gone, never offered while it
// runs, and robust against descriptions that are damaged or name odd files.

#include "texts/recovery_store.h"

#include "catalog_fixture.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// Gives the number of a process that has ended. The wait matters: until its parent collects it, an
// ended child stays in the process table and its number still counts as in use. The child leaves
// by _exit, so it runs none of the exit handlers and flushes none of the buffers it copied from
// the test.
pid_t GoneProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::_exit(0);
  }
  ::waitpid(pid, nullptr, 0);
  return pid;
}

class RecoveryStoreTest : public test::CatalogTest {
protected:
  // The base goes first because it opens m_catalog, which m_texts was constructed with. The
  // carriage return in the added text separates its two lines, read back later as GetLine(0, 0)
  // and GetLine(0, 1).
  void SetUp() override {
    CatalogTest::SetUp();
    m_texts.SetProduct(m_texts.ProductIndex, 20);
    m_texts.AddText("UNSAVED\rSECOND");
  }
  // Not created here: Write has to make both levels itself, and tests that plant files create them
  // first.
  fs::path Folder() const { return File("state") / "dizazuz"; }
  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(RecoveryStoreTest, ARecoveryIsFoundOnceItsProcessIsGoneAndLoadsAsTheTexts) {
  const pid_t gone = GoneProcess();
  const RecoveryStore writer(Folder(), m_catalog, gone);
  // The description holds lines of the form key=value, so a name with a line break and an equals
  // sign shows whether it comes back whole.
  const std::string name = "/home/u/odd\nname=1.txt"; // a line break cannot cut it
  ASSERT_EQ(writer.Write(m_texts, name, 1700000000), std::nullopt);
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

  const RecoveryStore self(Folder(), m_catalog, ::getpid());
  // A store passes over the recovery under its own process number, even though that process is
  // gone; only a store with another number lists it.
  EXPECT_TRUE(RecoveryStore(Folder(), m_catalog, gone).Abandoned().empty())
      << "its own recovery is no leftover";
  const std::vector<Recovery> found = self.Abandoned();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].fileName, name);
  EXPECT_EQ(found[0].editedAt, 1700000000);
  TTdTexts loaded(m_ui, m_catalog);
  ASSERT_TRUE(loaded.LoadFromFile(found[0].texts));
  EXPECT_EQ(loaded.GetLine(0, 0), "UNSAVED");
  EXPECT_EQ(loaded.GetLine(0, 1), "SECOND");

  RecoveryStore::Remove(found[0]);
  EXPECT_TRUE(self.Abandoned().empty());
  // Remove takes the description and the texts together, so nothing stays in the folder.
  EXPECT_TRUE(test::FolderEntries(Folder()).empty());
}

TEST_F(RecoveryStoreTest, ARunningProcessKeepsItsRecoveryAndRemovesItWhenSaved) {
  const RecoveryStore self(Folder(), m_catalog, ::getpid());
  ASSERT_EQ(self.Write(m_texts, "", 1), std::nullopt);
  ASSERT_EQ(self.Write(m_texts, "/a.txt", 2), std::nullopt) << "replaces the earlier one";
  // One .about and one .txt: the second Write replaced the pair instead of adding another.
  EXPECT_EQ(test::FolderEntries(Folder()).size(), 2u);
  // The looking store has the number of an ended process, while the recovery bears that of this
  // test, which is running.
  const RecoveryStore other(Folder(), m_catalog, GoneProcess());
  EXPECT_TRUE(other.Abandoned().empty()) << "the writer still runs";
  self.RemoveOwn();
  EXPECT_TRUE(test::FolderEntries(Folder()).empty());
}

TEST_F(RecoveryStoreTest, DamagedOrForeignFilesAreNotOffered) {
  fs::create_directories(Folder());
  const std::string gone = std::to_string(GoneProcess());
  // The first name is well formed but has no texts beside it. The others fail by name: a letter
  // before the number, no number at all, a number of twenty digits that is too big for 64 bits,
  // and another prefix.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"recovery-" + gone + ".about", "edited=12\nfile=/no/texts/beside.txt"},
      {"recovery-x" + gone + ".about", "edited=12\nfile=/a.txt"},
      {"recovery-.about", "edited=12\nfile=/a.txt"},
      {"recovery-99999999999999999999.about", "edited=12\nfile=/a.txt"},
      {"notes.about", "edited=12\nfile=/a.txt"},
  };
  for (const auto& [name, bytes] : files) {
    test::WriteBytes(Folder() / name, bytes);
  }
  const pid_t damaged = GoneProcess();
  // With the texts in place, only the description can be the reason for passing the recovery over.
  // The four tried are empty, without a time, with a letter after the digits, and with the two
  // lines in the wrong order.
  test::WriteBytes(Folder() / ("recovery-" + std::to_string(damaged) + ".txt"), "texts");
  for (const char* about : {"", "edited=\nfile=/a", "edited=1x\nfile=/a", "file=/a\nedited=1"}) {
    test::WriteBytes(Folder() / ("recovery-" + std::to_string(damaged) + ".about"), about);
    EXPECT_TRUE(RecoveryStore(Folder(), m_catalog, ::getpid()).Abandoned().empty()) << about;
  }
}

// Anything else under a recovery's name is passed over at once and named: a FIFO would
// block the start in open(), a link to /dev/zero would be read until memory ran out.
TEST_F(RecoveryStoreTest, PlantedFifosDevicesLinksAndOtherUsersFilesAreSkippedWithANote) {
  fs::create_directories(Folder());
  const auto stem = [](pid_t pid) { return "recovery-" + std::to_string(pid); };
  const pid_t fifo = GoneProcess();
  ASSERT_EQ(::mkfifo((Folder() / (stem(fifo) + ".about")).c_str(), 0600), 0);
  const pid_t zero = GoneProcess();
  fs::create_symlink("/dev/zero", Folder() / (stem(zero) + ".about"));
  // Here the description is good and the texts are the link, so both files of a pair have to be
  // checked.
  const pid_t linkedTexts = GoneProcess();
  test::WriteBytes(Folder() / (stem(linkedTexts) + ".about"), "edited=1\nfile=/a.txt");
  fs::create_symlink("/dev/zero", Folder() / (stem(linkedTexts) + ".txt"));
  const pid_t huge = GoneProcess();
  test::WriteBytes(Folder() / (stem(huge) + ".about"),
                   "edited=1\nfile=/" + std::string(70000, 'a'));
  const pid_t foreign = GoneProcess();
  // Giving a file to another user needs privileges, so this part is left out where the test lacks
  // them, and the other kinds are still checked.
  const bool otherUser = test::CanActAsNobody();
  if (otherUser) {
    for (const char* extension : {".about", ".txt"}) {
      const fs::path planted = Folder() / (stem(foreign) + extension);
      // The std::string makes this a comparison of characters; two const char pointers would be
      // compared by address.
      test::WriteBytes(planted, extension == std::string{".txt"} ? "texts" : "edited=1\nfile=/a");
      // A group of -1 leaves the file's group as it is.
      ASSERT_EQ(::chown(planted.c_str(), test::NobodyUid(), static_cast<gid_t>(-1)), 0);
    }
  }

  std::vector<std::string> skipped;
  EXPECT_TRUE(RecoveryStore(Folder(), m_catalog, ::getpid()).Abandoned(&skipped).empty());
  // Joined into one string, so the checks do not depend on the order in which the folder lists its
  // files.
  std::string notes;
  for (const std::string& note : skipped) {
    notes += note + "\n";
  }
  EXPECT_NE(notes.find(stem(fifo) + ".about: a FIFO"), std::string::npos) << notes;
  EXPECT_NE(notes.find(stem(zero) + ".about: a symbolic link"), std::string::npos) << notes;
  EXPECT_NE(notes.find(stem(linkedTexts) + ".txt: a symbolic link"), std::string::npos) << notes;
  EXPECT_NE(notes.find(stem(huge) + ".about: too large"), std::string::npos) << notes;
  if (otherUser) {
    EXPECT_NE(notes.find(stem(foreign) + ".about: owned by another user"), std::string::npos)
        << notes;
  }
}

// What the user has open may be changed on disk by the time a recovery is restored: the
// recovery says what the file was, so that the restore can tell.
TEST_F(RecoveryStoreTest, TheFilesIdentityTravelsWithTheRecovery) {
  const pid_t gone = GoneProcess();
  const fs::path file = File("doc.txt");
  test::WriteBytes(file, "as the window saw it");
  const std::optional<FileIdentity> seen = FileIdentity::Of(file);
  ASSERT_TRUE(seen);
  ASSERT_EQ(RecoveryStore(Folder(), m_catalog, gone).Write(m_texts, file.string(), 5, seen),
            std::nullopt);
  const std::vector<Recovery> found = RecoveryStore(Folder(), m_catalog, ::getpid()).Abandoned();
  ASSERT_EQ(found.size(), 1u);
  // Fatal, since the lines below dereference it.
  ASSERT_TRUE(found[0].seen);
  EXPECT_EQ(found[0].seen->inode, seen->inode);
  EXPECT_EQ(found[0].seen->hash, seen->hash);
  EXPECT_EQ(found[0].seen->modifiedNs, seen->modifiedNs);
  EXPECT_EQ(found[0].fileName, file.string());
  EXPECT_EQ(CompareWithDisk(found[0].seen, file), DiskChange::None);
  test::WriteBytes(file, "changed by another program");
  EXPECT_EQ(CompareWithDisk(found[0].seen, file), DiskChange::Changed);
}

// An older state folder that let others read, or a link someone put at this run's
// recovery name: the texts still go only where this user alone can read them.
TEST_F(RecoveryStoreTest, TheFolderIsMadePrivateAgainAndALinkAtTheNameIsReplaced) {
  fs::create_directories(Folder());
  // Set by chmod because the mode of a newly created folder depends on the umask.
  ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
  const fs::path elsewhere = File("elsewhere.txt");
  test::WriteBytes(elsewhere, "not the texts");
  const RecoveryStore self(Folder(), m_catalog, ::getpid());
  // Writing through this link would overwrite elsewhere.txt, which is read again below.
  fs::create_symlink(elsewhere, Folder() / ("recovery-" + std::to_string(::getpid()) + ".txt"));
  // With no umask, the modes checked below are the ones Write itself asks for, not ones the test's
  // environment narrowed.
  const mode_t umask = ::umask(0);
  // Kept until the umask is back: a failing ASSERT returns at once and would leave the mask at 0
  // for the tests that follow.
  const auto written = self.Write(m_texts, "/a.txt", 1);
  ::umask(umask);
  ASSERT_EQ(written, std::nullopt);
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(test::ReadBytes(elsewhere), "not the texts");
  for (const auto& entry : fs::directory_iterator(Folder())) {
    // symlink_status looks at the entry itself; status follows a link and would never report one.
    EXPECT_FALSE(fs::is_symlink(entry.symlink_status())) << entry.path();
    EXPECT_EQ(entry.status().permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << entry.path();
  }
  self.RemoveOwn();
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file in the folder's place stops even root, whom a folder without write permission
  // would not.
  test::WriteBytes(File("state"), "a file where the folder would go");
  const RecoveryStore self(Folder(), m_catalog, ::getpid());
  EXPECT_NE(self.Write(m_texts, "/a.txt", 1), std::nullopt);
}

} // namespace
} // namespace dz
