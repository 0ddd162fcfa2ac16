// The settings store and DIZAZUZ.INI in a folder nobody may write to, root included: what
// is stored still reads, a write fails with a message that names the file and the reason,
// and the files and the folder stay exactly as they were.

#include "platform/profile_file.h"
#include "platform/settings_store.h"

#include "support/private_mounts.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace dz {
namespace {

namespace fs = std::filesystem;

// The dword is hexadecimal, so ComPort reads as 2. The tests compare the file with this text byte
// for byte, which also catches a rewrite that keeps the values but alters the layout.
constexpr std::string_view kStore =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]\n"
    "\"ComPort\"=dword:00000002\n\"Language\"=\"German\"\n";
constexpr std::string_view kIni = "[Application]\r\nLastUsedFile0=/home/user/texts.txt\r\n";

// Binary mode keeps the carriage returns of kIni. A file that cannot be opened gives an empty
// string, so a vanished file shows up as a failed comparison.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The store the windows' one-value writes use, for one scope.
class StoreFromEnvironment {
public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned.
  explicit StoreFromEnvironment(const fs::path& file) {
    if (const char* old = std::getenv("DIZAZUZ_SETTINGS")) {
      m_old = old;
    }
    setenv("DIZAZUZ_SETTINGS", file.c_str(), 1);
  }
  ~StoreFromEnvironment() {
    // A variable that was not set before is removed again, not left behind with some value.
    m_old ? setenv("DIZAZUZ_SETTINGS", m_old->c_str(), 1) : unsetenv("DIZAZUZ_SETTINGS");
  }
  StoreFromEnvironment(const StoreFromEnvironment&) = delete;
  StoreFromEnvironment& operator=(const StoreFromEnvironment&) = delete;

private:
  std::optional<std::string> m_old;
};

// Does not descend into subfolders, but counts names that start with a dot, so a hidden temporary
// file would raise the count.
std::size_t EntryCount(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
}

class ReadOnlyFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(Folder());
    std::ofstream(Store(), std::ios::binary) << kStore;
    std::ofstream(Ini(), std::ios::binary) << kIni;
    // Both files have to exist before this line, since nothing can be created in the folder
    // afterwards.
    m_readOnly = std::make_unique<test::ReadOnlyFolder>(Folder());
    if (!m_readOnly->Available()) {
      GTEST_SKIP() << "cannot make a folder read-only here: " << m_readOnly->Reason();
    }
  }
  // Drops the read-only guard while the folder still exists; m_dir goes later, with the fixture.
  // It also runs after a skip in SetUp.
  void TearDown() override { m_readOnly.reset(); }

  fs::path Folder() const { return m_dir.Path() / "config"; }
  fs::path Store() const { return Folder() / "DIZAZUZ32.reg"; }
  fs::path Ini() const { return Folder() / "DIZAZUZ.INI"; }

  test::TempDir m_dir;
  std::unique_ptr<test::ReadOnlyFolder> m_readOnly;
};

TEST_F(ReadOnlyFolderTest, SettingsStillReadAndWritesFailWithoutTouchingTheStore) {
  TnRegistry store(Store());
  EXPECT_EQ(store.ReadInteger("ComPort"), 2);
  EXPECT_EQ(store.ReadString("Language"), "German");
  try {
    store.WriteInteger("ComPort", 3);
    // Records a failure without throwing. An exception of another type is not caught below and
    // fails the test as well.
    ADD_FAILURE() << "a write into a read-only folder succeeded";
  } catch (const SettingsError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(Store().string()), std::string::npos) << message;
    // Either system message will do: the first belongs to EROFS, the second to EACCES.
    EXPECT_TRUE(message.find("Read-only") != std::string::npos ||
                message.find("Permission denied") != std::string::npos)
        << message;
  }
  EXPECT_EQ(store.ReadInteger("ComPort"), 2) << "the value in memory follows the file";
  // ProductType is not in kStore, so handing out the default means storing it first, and that
  // write fails.
  EXPECT_THROW(store.ReadStringDefault("ProductType", "VEK-70"), SettingsError);

  // The two functions below take no path; the variable leads them to the same store.
  const StoreFromEnvironment settings(Store());
  WriteSettingInteger("ComPort", 4); // ignored, as the windows want it
  WriteSettingString("Language", "English");

  EXPECT_EQ(Contents(Store()), kStore);
  EXPECT_EQ(EntryCount(Folder()), 2U) << "no temporary file is left";
}

TEST_F(ReadOnlyFolderTest, ProfileFileStillReadsAndAWriteSaysWhy) {
  const auto before = ReadProfileFile(Ini());
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->ReadString("Application", "LastUsedFile0"), "/home/user/texts.txt");

  const ProfileWriteResult result =
      WriteProfileString(Ini(), "Application", "LastUsedFile0", "/other.txt");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  // NEW.INI does not exist yet, so this tries creation where the call above tried replacement. The
  // count of 2 below shows that neither attempt left a file.
  const ProfileWriteResult created =
      WriteProfileString(Folder() / "NEW.INI", "Application", "LastUsedFile0", "/other.txt");
  EXPECT_FALSE(created.ok);

  EXPECT_EQ(Contents(Ini()), kIni);
  EXPECT_EQ(EntryCount(Folder()), 2U) << "no temporary file is left";
}

} // namespace
} // namespace dz
