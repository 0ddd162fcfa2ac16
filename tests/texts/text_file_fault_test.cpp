// Saving onto a file system that is really full: the previous file stays as it was, the
// message says the save failed, nothing is left behind, and once there is room again the
// same collection saves.

#include "texts/td_texts.h"

#include "catalog_fixture.h"
#include "support/private_mounts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrevious = "the previous file\r\n";

class FullDiskSave : public test::CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    fs::create_directory(Folder());
    m_texts.SetProduct(6, 20); // 200 texts, about 10 KB in a file
    for (int t = 0; t < kMaxTexts; ++t) {
      m_texts.AddText("Text " + std::to_string(t) + "\r#1#2 ^1^2");
    }
  }
  fs::path Folder() const { return File("disk"); }
  fs::path Target() const { return Folder() / "texts.txt"; }

  // Saves; expects the failure to keep everything as it was.
  void ExpectSaveFails(std::string_view why, const std::vector<std::string>& entries) {
    SCOPED_TRACE(why);
    m_ui.infos.clear();
    EXPECT_FALSE(m_texts.SaveToFile(Target()));
    ASSERT_EQ(m_ui.infos.size(), 1U);
    EXPECT_TRUE(m_ui.infos[0] == "Could not save Old file intact." ||
                m_ui.infos[0] == "Write error Old file intact.")
        << m_ui.infos[0];
    const std::string kept = test::ReadBytes(Target());
    EXPECT_TRUE(kept == kPrevious) << "the previous file now holds " << kept.size() << " bytes";
    EXPECT_EQ(test::FolderEntries(Folder()), entries);
    EXPECT_EQ(m_ui.busyDepth, 0);
  }

  void ExpectSaveSucceeds() {
    m_ui.infos.clear();
    EXPECT_TRUE(m_texts.SaveToFile(Target()));
    EXPECT_TRUE(m_ui.infos.empty());
    EXPECT_NE(test::ReadBytes(Target()).find("-- 199 --"), std::string::npos);
  }

  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(FullDiskSave, NoRoomForTheDataKeepsThePreviousFile) {
  const test::SmallFileSystem disk(Folder(), 64 * 1024);
  if (!disk.Available()) {
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  }
  test::WriteBytes(Target(), kPrevious);
  disk.Fill(0);
  ExpectSaveFails("no byte free", {"filler", "texts.txt"});

  fs::remove(Folder() / "filler");
  disk.Fill(4096); // room for the start of the file only
  ExpectSaveFails("one page free", {"filler", "texts.txt"});

  fs::remove(Folder() / "filler");
  ExpectSaveSucceeds();
}

TEST_F(FullDiskSave, NoRoomForANewFileNorTheDataKeepsThePreviousFile) {
  // Room for the root folder, the previous file, the filler and one more file.
  const test::SmallFileSystem disk(Folder(), 64 * 1024, 4);
  if (!disk.Available()) {
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  }
  test::WriteBytes(Target(), kPrevious);
  disk.Fill(4096); // a page to spare: too little for the texts
  std::vector<std::string> entries{"texts.txt", "filler"};
  for (int n = 0;; ++n) {
    const std::string name = "other" + std::to_string(n);
    const int fd = ::open((Folder() / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      break;
    }
    ::close(fd);
    entries.push_back(name);
  }
  std::sort(entries.begin(), entries.end());
  ExpectSaveFails("no file and one page free", entries);

  fs::remove(Folder() / "other0");
  fs::remove(Folder() / "filler");
  ExpectSaveSucceeds();
}

} // namespace
} // namespace dz
