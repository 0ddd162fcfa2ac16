#include "texts/td_texts.h"

#include "catalog_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

// Files of this process limited to `bytes` for the object's lifetime, so a write that
// crosses the limit fails (EFBIG) the way a full disk would.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, m_previous.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_previous{};
  void (*m_previousHandler)(int) = nullptr;
};

// Runs `body` in a child process that has no root privileges, so file permissions count
// even when the tests run as root; gives the child's exit code.
int RunUnprivileged(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(99);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TextFileSaveTest : public test::CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    m_texts.SetProduct(m_texts.ProductIndex, 20);
    m_texts.AddText("new");
    fs::create_directory(Folder());
  }
  // A folder of its own, so its entries are only what the save leaves.
  fs::path Folder() const { return File("out"); }
  fs::path Target() const { return Folder() / "texts.txt"; }
  std::string SavedBytes() {
    EXPECT_TRUE(m_texts.SaveToFile(File("reference.txt")));
    return test::ReadBytes(File("reference.txt"));
  }
  // Saves under a file size limit; the old file must survive the failure.
  void ExpectFailureUnderLimit(rlim_t limit, const std::string& message) {
    test::WriteBytes(Target(), "old");
    bool saved = true;
    {
      const FileSizeLimit fileSizeLimit{limit};
      saved = m_texts.SaveToFile(Target());
    }
    EXPECT_FALSE(saved) << limit;
    EXPECT_EQ(m_ui.infos, std::vector<std::string>{message}) << limit;
    EXPECT_EQ(test::ReadBytes(Target()), "old") << limit;
    EXPECT_EQ(test::FolderEntries(Folder()), std::vector<std::string>{"texts.txt"}) << limit;
    EXPECT_EQ(m_ui.busyDepth, 0);
    m_ui.infos.clear();
  }

  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(TextFileSaveTest, WriteFailuresKeepThePreviousFileAndSayWhereTheyHappened) {
  const auto size = static_cast<rlim_t>(SavedBytes().size());
  m_ui.infos.clear();
  ExpectFailureUnderLimit(10, "Could not save Old file intact."); // in the header
  ExpectFailureUnderLimit(size / 2,
                          "Could not save Old file intact.");        // in a group before the last
  ExpectFailureUnderLimit(size - 5, "Write error Old file intact."); // in the last group
}

TEST_F(TextFileSaveTest, ReplacesTheOldFileKeepingItsPermissions) {
  test::WriteBytes(Target(), "old contents");
  ASSERT_EQ(::chmod(Target().c_str(), 0640), 0);
  ASSERT_TRUE(m_texts.SaveToFile(Target()));
  EXPECT_EQ(test::ReadBytes(Target()), SavedBytes());
  struct stat status {};
  ASSERT_EQ(::stat(Target().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  EXPECT_EQ(test::FolderEntries(Folder()), std::vector<std::string>{"texts.txt"});
}

TEST_F(TextFileSaveTest, SavingThroughALinkReplacesTheFileItNames) {
  test::WriteBytes(Target(), "old");
  fs::create_symlink(Target(), Folder() / "link.txt");
  ASSERT_TRUE(m_texts.SaveToFile(Folder() / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(Folder() / "link.txt"));
  EXPECT_EQ(test::ReadBytes(Target()), SavedBytes());
}

TEST_F(TextFileSaveTest, FileThatCannotBeCreatedIsAnInvalidName) {
  EXPECT_FALSE(m_texts.SaveToFile(Folder() / "no" / "such" / "folder.txt"));
  EXPECT_FALSE(m_texts.SaveToFile(Folder()));
  EXPECT_EQ(m_ui.infos, (std::vector<std::string>{"Invalid file name", "Invalid file name"}));
  EXPECT_EQ(m_ui.busyDepth, 0);
}

TEST_F(TextFileSaveTest, DeviceIsWrittenInPlace) {
  EXPECT_FALSE(m_texts.SaveToFile("/dev/full"));
  EXPECT_EQ(m_ui.infos, std::vector<std::string>{"Could not save"});
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(TextFileSaveTest, PermissionsDecideAsTheyWouldForAPlainRewrite) {
  const std::string expected = SavedBytes();
  test::WriteBytes(Target(), "old");
  ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
  // The user's state folder takes the copy of a file rewritten in place.
  const fs::path state = File("state");
  fs::create_directory(state);
  ASSERT_EQ(::chmod(state.c_str(), 0777), 0);
  const auto saveUnprivileged = [this, &state](const fs::path& file) {
    return RunUnprivileged([this, &file, &state] {
      ::setenv("XDG_STATE_HOME", state.c_str(), 1);
      test::ScriptedUi ui;
      TTdTexts texts{ui, m_catalog};
      texts.SetProduct(texts.ProductIndex, 20);
      texts.AddText("new");
      if (texts.SaveToFile(file)) {
        return 0;
      }
      return ui.infos == std::vector<std::string>{"Invalid file name"} ? 1 : 2;
    });
  };

  // A read-only file in a writable folder is refused, not replaced.
  ASSERT_EQ(::chmod(Folder().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Target().c_str(), 0444), 0);
  EXPECT_EQ(saveUnprivileged(Target()), 1);
  EXPECT_EQ(test::ReadBytes(Target()), "old");

  // A writable file in a folder that takes no new file is rewritten in place, once a copy
  // of it is in the state folder; where no copy can be made, it is left alone.
  ASSERT_EQ(::chmod(Target().c_str(), 0666), 0);
  ASSERT_EQ(::chmod(Folder().c_str(), 0555), 0);
  ASSERT_EQ(::chmod(state.c_str(), 0555), 0);
  EXPECT_EQ(saveUnprivileged(Target()), 1);
  EXPECT_EQ(test::ReadBytes(Target()), "old");
  ASSERT_EQ(::chmod(state.c_str(), 0777), 0);
  EXPECT_EQ(saveUnprivileged(Target()), 0);
  EXPECT_EQ(test::ReadBytes(Target()), expected);
  EXPECT_EQ(saveUnprivileged(Folder() / "new.txt"), 1);
  ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
  EXPECT_EQ(test::FolderEntries(Folder()), std::vector<std::string>{"texts.txt"});
}

} // namespace
} // namespace dz
