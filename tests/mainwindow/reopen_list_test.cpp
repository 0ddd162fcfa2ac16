/*
 * Checks the list of recently opened files from the rule to the disk. PutAtHead orders the names,
 * ReopenItems turns them into menu items, and UpdateRecentFiles reads the list from an INI file,
 * puts a name at its head and writes it back. An empty name makes that last call a plain read. The
 * remaining tests cover which folder the INI file is looked for in.
 */
#include "mainwindow/reopen_list.h"

#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace dz {
namespace {

namespace fs = std::filesystem;

// One run of PutAtHead: the list before, the name opened and the list expected; the description is
// printed when the comparison fails.
struct HeadCase {
  const char* what;
  RecentFileList before;
  const char* opened;
  RecentFileList after;
};

class PutAtHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(PutAtHeadTest, MovesTheNameToTheHead) {
  const HeadCase& c = GetParam();
  EXPECT_EQ(PutAtHead(c.before, c.opened), c.after) << c.what;
}

// The new name goes in front and the others move down until a place comes free. Opening "/d" in a,
// b, c, d, e frees index 3, so "/e" stays; "/f" frees none, so "/e" drops out; with a gap at index
// 1, "/a" fills it and the rest stay where they are.
INSTANTIATE_TEST_SUITE_P(
    ReopenRules, PutAtHeadTest,
    ::testing::Values(
        HeadCase{"into an empty list", {}, "/a", {"/a", "", "", "", ""}},
        HeadCase{"entry 3 moves up, 4 stays",
                 {"/a", "/b", "/c", "/d", "/e"},
                 "/d",
                 {"/d", "/a", "/b", "/c", "/e"}},
        HeadCase{"full list drops entry 4",
                 {"/a", "/b", "/c", "/d", "/e"},
                 "/f",
                 {"/f", "/a", "/b", "/c", "/d"}},
        HeadCase{"other letter case is the same file, new case kept",
                 {"c:\\data\\a.txt", "/b", "", "", ""},
                 "C:\\DATA\\A.TXT",
                 {"C:\\DATA\\A.TXT", "/b", "", "", ""}},
        HeadCase{"only a to z fold: \xC3\xA4 and \xC3\x84 differ",
                 {"/\xC3\xA4", "", "", "", ""},
                 "/\xC3\x84",
                 {"/\xC3\x84", "/\xC3\xA4", "", "", ""}},
        HeadCase{"a gap stops the shift",
                 {"/a", "", "/c", "/d", "/e"},
                 "/n",
                 {"/n", "/a", "/c", "/d", "/e"}},
        HeadCase{"already at the head", {"/a", "/b", "", "", ""}, "/a", {"/a", "/b", "", "", ""}}));

// A gap is hidden but not closed up: the item after it keeps its number 2, so the number still
// tells the index in the list. The first ampersand of a caption marks the digit as the
// accelerator, which is why one inside the path has to be doubled.
TEST(ReopenItemsTest, EntriesShowAsNumberedItemsAndGapsAreHidden) {
  const auto items = ReopenItems({"/a", "", "/R&D/c.txt", "", ""});
  EXPECT_EQ(items[0].caption, "&0: /a");
  EXPECT_TRUE(items[0].enabled && items[0].visible);
  EXPECT_FALSE(items[1].enabled || items[1].visible);
  EXPECT_EQ(items[2].caption, "&2: /R&&D/c.txt") << "an ampersand in a path is no accelerator";
  EXPECT_TRUE(items[2].visible);
}

// The first item stays visible but cannot be chosen, so the menu is not empty when there is
// nothing to reopen.
TEST(ReopenItemsTest, AnEmptyListShowsOneGreyedPlaceholder) {
  const auto items = ReopenItems({});
  EXPECT_EQ(items[0].caption, ".....................");
  EXPECT_TRUE(items[0].visible);
  EXPECT_FALSE(items[0].enabled);
  for (std::size_t i = 1; i < kRecentFileCount; ++i) {
    EXPECT_FALSE(items[i].visible);
  }
}

class ReopenFileTest : public ::testing::Test {
protected:
  test::TempDir m_dir;
  // Built from the folder above it, so the order of these two members matters.
  fs::path m_ini = m_dir.Path() / "DIZAZUZ.INI";
};

TEST_F(ReopenFileTest, AMissingFileIsAnEmptyList) {
  // What is in the file counts, not the list handed in: with no file, "/stale" is dropped and the
  // result is empty.
  EXPECT_EQ(UpdateRecentFiles({"/stale", "", "", "", ""}, "", m_ini), RecentFileList{});
  EXPECT_FALSE(fs::exists(m_ini)) << "only reading must not create the file";
}

TEST_F(ReopenFileTest, TheListSurvivesARestartAndOtherSectionsStay) {
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // next line reads it.
  std::ofstream{m_ini} << "[Window]\nLeft=10\n[Application]\nLastUsedFile0=/old\nOther=kept\n";
  RecentFileList list = UpdateRecentFiles({}, "", m_ini);
  ASSERT_EQ(list[0], "/old");
  // Each call adds at the head, so the older name moves down: "/old" goes to index 1 here and to
  // index 2 after "/x".
  list = UpdateRecentFiles(list, "/home/u/new file.txt", m_ini);
  list = UpdateRecentFiles(list, "/x", m_ini);

  EXPECT_EQ(ReadRecentFiles(m_ini), (RecentFileList{"/x", "/home/u/new file.txt", "/old", "", ""}));
  EXPECT_EQ(list, ReadRecentFiles(m_ini));
  const std::string content = test::ReadBytes(m_ini);
  EXPECT_NE(content.find("Left=10"), std::string::npos) << content;
  EXPECT_NE(content.find("Other=kept"), std::string::npos) << content;
  EXPECT_NE(content.find("LastUsedFile4="), std::string::npos)
      << "free entries are written as empty values";
}

TEST_F(ReopenFileTest, ANameThatWouldBreakTheFileIsNotStored) {
  UpdateRecentFiles({}, "/a", m_ini);
  const std::string before = test::ReadBytes(m_ini);
  // Written out, the line breaks in this name would start a section and a key of their own. The
  // name is refused as a whole: the list comes back as it was and the file keeps every byte.
  const RecentFileList list =
      UpdateRecentFiles({"/a", "", "", "", ""}, "/evil\n[Application]\nLastUsedFile0=/x", m_ini);
  EXPECT_EQ(list, (RecentFileList{"/a", "", "", "", ""}));
  EXPECT_EQ(test::ReadBytes(m_ini), before);
}

TEST_F(ReopenFileTest, AFailedWriteLeavesTheNameOutOfTheList) {
  // A regular file in the folder's place makes the write fail for root too, which permission bits
  // would not.
  std::ofstream{m_dir.Path() / "blocker"} << ""; // a file where the folder should be
  const fs::path unwritable = m_dir.Path() / "blocker" / "DIZAZUZ.INI";
  EXPECT_EQ(UpdateRecentFiles({}, "/a", unwritable), RecentFileList{});
}

TEST_F(ReopenFileTest, TheFileGoesToTheSettingsFolderWhenTheProgramsIsNotWritable) {
  const fs::path settings = m_dir.Path() / "config";
  EXPECT_EQ(RecentFilesIniPath(m_dir.Path(), settings), m_ini);
  // A program folder that does not exist counts as not writable.
  EXPECT_EQ(RecentFilesIniPath(m_dir.Path() / "gone", settings), settings / "DIZAZUZ.INI");

  // The settings folder may not exist yet when the first name is stored.
  const RecentFileList list = UpdateRecentFiles({}, "/a", settings / "DIZAZUZ.INI");
  EXPECT_EQ(list[0], "/a");

  if (geteuid() != 0) { // root may write anywhere
    const fs::path readOnly = m_dir.Path() / "ro";
    fs::create_directory(readOnly);
    ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
    // An EXPECT and not an ASSERT, so that the permissions are put back even when the check fails.
    EXPECT_EQ(RecentFilesIniPath(readOnly, settings), settings / "DIZAZUZ.INI");
    chmod(readOnly.c_str(), 0755);
  }
}

TEST_F(ReopenFileTest, ASettingsStoreNamedByTheEnvironmentTakesTheFileWithIt) {
  const char* old = std::getenv("DIZAZUZ_SETTINGS");
  // Copied, because setenv may make the pointer from getenv invalid. No value means the variable
  // was not set, so it is removed again afterwards and not set to an empty string.
  const std::optional<std::string> saved = old ? std::optional<std::string>{old} : std::nullopt;
  setenv("DIZAZUZ_SETTINGS", (m_dir.Path() / "elsewhere" / "store.reg").c_str(), 1);
  // Only the path is taken while the variable is changed; the environment is restored before the
  // result is checked.
  const fs::path chosen = DefaultRecentFilesIniPath();
  saved ? setenv("DIZAZUZ_SETTINGS", saved->c_str(), 1) : unsetenv("DIZAZUZ_SETTINGS");
  // The folder of the named store is kept and its file name replaced: "elsewhere/store.reg" leads
  // to "elsewhere/DIZAZUZ.INI".
  EXPECT_EQ(chosen, m_dir.Path() / "elsewhere" / "DIZAZUZ.INI");
}

} // namespace
} // namespace dz
