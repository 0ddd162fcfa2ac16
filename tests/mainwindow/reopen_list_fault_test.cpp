// DIZAZUZ.INI where the program's folder may not be written, root included (an installed
// program): the reopen list moves to the settings folder, and a list stored in a folder
// that became read-only still reads and stays as it was.

#include "mainwindow/reopen_list.h"

#include "support/private_mounts.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace dz {
namespace {

namespace fs = std::filesystem;

TEST(ReopenListReadOnlyFolder, ListMovesToTheSettingsFolderAndAStoredOneStaysAsItWas) {
  const test::TempDir dir;
  const fs::path program = dir.Path() / "program";
  const fs::path settings = dir.Path() / "settings";
  fs::create_directories(program);
  const std::string stored =
      "[Application]\r\nLastUsedFile0=/data/a.txt\r\nLastUsedFile1=/data/b.txt\r\n";
  std::ofstream(program / "DIZAZUZ.INI", std::ios::binary) << stored;
  const test::ReadOnlyFolder readOnly(program);
  if (!readOnly.Available()) {
    GTEST_SKIP() << "cannot make a folder read-only here: " << readOnly.Reason();
  }

  EXPECT_EQ(RecentFilesIniPath(program, settings), settings / "DIZAZUZ.INI");

  const RecentFileList expected{"/data/a.txt", "/data/b.txt", "", "", ""};
  EXPECT_EQ(UpdateRecentFiles(ReadRecentFiles(program / "DIZAZUZ.INI"), "/data/new.txt",
                              program / "DIZAZUZ.INI"),
            expected);
  std::ostringstream after;
  after << std::ifstream(program / "DIZAZUZ.INI", std::ios::binary).rdbuf();
  EXPECT_EQ(after.str(), stored);
}

} // namespace
} // namespace dz
