// Recovery files: written by one process, found after it is gone, never offered while it
// runs, and robust against descriptions that are damaged or name odd files.

#include "texts/recovery_store.h"

#include "catalog_fixture.h"
#include "support/file_bytes.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// Gives the id of a process that has certainly ended. The child leaves through _exit, so it runs
// none of the test program's exit handlers, and waitpid reaps it; until then a zombie would still
// hold the id.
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
  void SetUp() override {
    CatalogTest::SetUp();
    m_texts.SetProduct(m_texts.ProductIndex, 20);
    m_texts.AddText("UNSAVED\rSECOND");
  }
  // Nothing creates this folder beforehand, so the store has to make it on the first write.
  fs::path Folder() const { return File("state") / "dizazuz"; }
  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(RecoveryStoreTest, ARecoveryIsFoundOnceItsProcessIsGoneAndLoadsAsTheTexts) {
  const pid_t gone = GoneProcess();
  // The store takes the process id as an argument, so the test can write in the name of a process
  // that has already ended.
  const RecoveryStore writer(Folder(), m_catalog, gone);
  const std::string name = "/home/u/odd\nname=1.txt"; // a line break cannot cut it
  ASSERT_EQ(writer.Write(m_texts, name, 1700000000), std::nullopt);
  // Unsaved texts are private: the new folder is open to its owner alone.
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

  const RecoveryStore self(Folder(), m_catalog, ::getpid());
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
  // Removing a recovery takes both of its files, the texts and the description.
  EXPECT_TRUE(test::FolderEntries(Folder()).empty());
}

TEST_F(RecoveryStoreTest, ARunningProcessKeepsItsRecoveryAndRemovesItWhenSaved) {
  const RecoveryStore self(Folder(), m_catalog, ::getpid());
  ASSERT_EQ(self.Write(m_texts, "", 1), std::nullopt);
  ASSERT_EQ(self.Write(m_texts, "/a.txt", 2), std::nullopt) << "replaces the earlier one";
  // One recovery is two files, a .txt with the texts and an .about with the description. Two
  // entries after two writes show that the second write replaced the first.
  EXPECT_EQ(test::FolderEntries(Folder()).size(), 2u);
  const RecoveryStore other(Folder(), m_catalog, GoneProcess());
  EXPECT_TRUE(other.Abandoned().empty()) << "the writer still runs";
  self.RemoveOwn();
  EXPECT_TRUE(test::FolderEntries(Folder()).empty());
}

TEST_F(RecoveryStoreTest, DamagedOrForeignFilesAreNotOffered) {
  fs::create_directories(Folder());
  const std::string gone = std::to_string(GoneProcess());
  // The first description is well formed but has no texts file beside it. The others fail by name:
  // a letter before the id, no id, an id of twenty digits that overflows even 64 bits, and a name
  // without the prefix.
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
  // This id does get a texts file, so only the description can be the reason for refusing it. The
  // descriptions are empty, lack the time, have a letter after it, or give the two lines in the
  // wrong order. The files written above are still in the folder, so each check covers them as
  // well.
  const pid_t damaged = GoneProcess();
  test::WriteBytes(Folder() / ("recovery-" + std::to_string(damaged) + ".txt"), "texts");
  for (const char* about : {"", "edited=\nfile=/a", "edited=1x\nfile=/a", "file=/a\nedited=1"}) {
    test::WriteBytes(Folder() / ("recovery-" + std::to_string(damaged) + ".about"), about);
    EXPECT_TRUE(RecoveryStore(Folder(), m_catalog, ::getpid()).Abandoned().empty()) << about;
  }
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeIsReported) {
  test::WriteBytes(File("state"), "a file where the folder would go");
  const RecoveryStore self(Folder(), m_catalog, ::getpid());
  // Write reports failure through its return value; nullopt means the recovery was written.
  EXPECT_NE(self.Write(m_texts, "/a.txt", 1), std::nullopt);
}

} // namespace
} // namespace dz
