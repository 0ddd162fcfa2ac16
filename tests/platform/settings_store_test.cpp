/*
 * Opens TnRegistry on files in a temporary folder and checks both the values it returns and the
 * exact bytes it leaves on disk. Where a test needs existing content, it writes the file first and
 * constructs the registry afterwards. A second registry on the same path tells what reached the
 * file from what is merely held in memory. Failures of the class surface as SettingsError, while
 * the WriteSetting functions, which find their store through the environment, swallow them.
 * ScopedEnv puts changed variables back so that one test does not steer the next.
 */
#include "platform/settings_store.h"

#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyLine =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]";

// Builds a complete store with one key. The values follow the key line directly, and each must
// bring its own line feed.
std::string Store(const std::string& values) {
  return std::string("REGEDIT4\n\n") + kKeyLine + "\n" + values;
}

// Sets (or with nullptr unsets) a variable for one scope.
class ScopedEnv {
public:
  // Only the pointer to the name is kept, so the name must outlive the object; the string literals
  // used here do. The old value is copied, because setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_old = old;
    }
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

class SettingsStoreTest : public ::testing::Test {
protected:
  // Must stay declared before file, whose initializer calls dir.Path(). The folder "sub" is not
  // created here: the first test relies on its absence, and tests that put something there create
  // it themselves.
  test::TempDir dir;
  fs::path file = dir.Path() / "sub" / "DIZAZUZ32.reg";
};

TEST_F(SettingsStoreTest, FirstWriteCreatesFolderFileAndKeyInRegistryExportSyntax) {
  TnRegistry registry(file);
  // Reading with a default also stores the default when the value is absent. The two reads
  // therefore produce the two lines expected below, in the order of the calls.
  EXPECT_EQ(registry.ReadIntegerDefault("ComPort", 1), 1);
  EXPECT_EQ(registry.ReadStringDefault("Language", "English"), "English");
  EXPECT_EQ(test::ReadBytes(file), Store("\"ComPort\"=dword:00000001\n\"Language\"=\"English\"\n"));
}

TEST_F(SettingsStoreTest, ValuesKeepTheirTypeAcrossReopening) {
  fs::create_directories(file.parent_path());
  {
    TnRegistry registry(file);
    // A dword carries no sign: -2 is fffffffe in 32 bits, and reading has to turn that back into a
    // negative number.
    registry.WriteInteger("ComPort", -2);
    registry.WriteString("ProductType", "VEK \"7\\2\"");
  }
  TnRegistry again(file);
  // Names match without regard to letter case, though they were written as ComPort and
  // ProductType.
  EXPECT_EQ(again.ReadInteger("comport"), -2);
  EXPECT_EQ(again.ReadString("PRODUCTTYPE"), "VEK \"7\\2\"");
  // A value of the other type counts as a failed read; 'ComPort' is not converted to text.
  EXPECT_EQ(again.ReadString("ComPort"), std::nullopt);
  EXPECT_EQ(again.ReadInteger("ProductType"), std::nullopt);
}

TEST_F(SettingsStoreTest, WrongTypeMissingOrUnparsableValuesAreFailedReads) {
  struct Case {
    const char* line;
    bool integerReads;
    bool stringReads;
  };
  // A dword may have fewer than eight digits and any letter case, so DWORD:A reads as an integer.
  // Nine digits, none at all, or a stray x fail. A string needs its closing quote with nothing
  // after it, and the name must be quoted.
  const Case cases[] = {
      {"\"V\"=dword:0000000a", true, false},  {"\"V\"=DWORD:A", true, false},
      {"\"V\"=\"text\"", false, true},        {"\"V\"=dword:123456789", false, false},
      {"\"V\"=dword:", false, false},         {"\"V\"=dword:12x4", false, false},
      {"\"V\"=hex:01,02", false, false},      {"\"V\"=\"unterminated", false, false},
      {"\"V\"=\"a\" trailing", false, false}, {"\"V\"=-", false, false},
      {"V=\"bare name\"", false, false},
  };
  fs::create_directories(file.parent_path());
  for (const auto& c : cases) {
    test::WriteBytes(file, Store(std::string(c.line) + "\n"));
    TnRegistry registry(file);
    EXPECT_EQ(registry.ReadInteger("V").has_value(), c.integerReads) << c.line;
    EXPECT_EQ(registry.ReadString("V").has_value(), c.stringReads) << c.line;
  }
}

TEST_F(SettingsStoreTest, WrongTypeIsReplacedByTheDefaultAndUnknownLinesAreKept) {
  fs::create_directories(file.parent_path());
  // The Language under the other key must neither be found nor changed. Under the right key the
  // dword is replaced where it stands, the later duplicate disappears, and the comment and the hex
  // value stay.
  test::WriteBytes(file, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"Language\"=\"Elsewhere\"\n\n" +
                             std::string(kKeyLine) +
                             "\n; a comment\n\"Language\"=dword:00000003\n\"Extra\"=hex:00\n"
                             "\"Language\"=\"Duplicate\"\n");
  TnRegistry registry(file);
  EXPECT_EQ(registry.ReadStringDefault("Language", "English"), "English");
  EXPECT_EQ(test::ReadBytes(file),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"Language\"=\"Elsewhere\"\n\n" +
                std::string(kKeyLine) +
                "\n; a comment\n\"Language\"=\"English\"\n\"Extra\"=hex:00\n");
}

TEST_F(SettingsStoreTest, EmptyStringCountsAsMissing) {
  fs::create_directories(file.parent_path());
  test::WriteBytes(file, Store("\"Language\"=\"\"\n"));
  TnRegistry registry(file);
  EXPECT_EQ(registry.ReadStringDefault("Language", "English"), "English");
  // A new registry reads the file again, which proves that the default was stored and not merely
  // returned.
  EXPECT_EQ(TnRegistry(file).ReadString("Language"), "English");
}

TEST_F(SettingsStoreTest, AForeignFileGainsTheHeaderAndKeepsItsLines) {
  fs::create_directories(file.parent_path());
  // The bytes ff and 01 are not valid UTF-8 text and must pass through unchanged. The line ending
  // does change, from CRLF to a bare line feed.
  test::WriteBytes(file, "garbage \xff\x01 line\r\n");
  TnRegistry registry(file);
  registry.WriteInteger("ComPort", 3);
  EXPECT_EQ(test::ReadBytes(file), "REGEDIT4\n\ngarbage \xff\x01 line\n\n" + std::string(kKeyLine) +
                                       "\n\"ComPort\"=dword:00000003\n");
}

// A hand-edited store: the key in other letter case on a line with a stray carriage
// return, duplicate names and an unterminated string. What is written must read back from
// the file, and the values that read before must read the same.
TEST_F(SettingsStoreTest, HandEditedStoreKeepsWhatIsWritten) {
  fs::create_directories(file.parent_path());
  // The first Language has no closing quote, as its only later quote is escaped, so it must not
  // swallow the comport line after it. The second ends in an escaped backslash and then a real
  // quote, so it is complete. In L the last quote is itself escaped, which leaves that string
  // open. Hexadecimal A gives the 10 expected below.
  test::WriteBytes(
      file, "REGEDIT4\r\n\r\n[HKEY_CU\r\n"
            "[hkey_local_machine\\software\\morviskcontrols\\dizazuz32\\currentveRsion]\r\r\n"
            "\"Language\"=\"esc\\\"aped\n  \"comport\" = dword:0000000A  \r\n"
            "\"Language\"=\"esc\\\"aped\\\\\"\r\n\"L\"=\"esc\\\"\r\n");
  TnRegistry registry(file);
  EXPECT_EQ(registry.ReadInteger("ComPort"), 10);
  // The name contains a quote and a backslash too, so escaping has to work on both sides of the
  // equals sign.
  registry.WriteString("Odd \"name\\", "a \"quoted\" \\ value");
  const TnRegistry reread(file);
  EXPECT_EQ(reread.ReadString("Odd \"name\\"), "a \"quoted\" \\ value");
  EXPECT_EQ(reread.ReadInteger("ComPort"), 10);
  registry.WriteInteger("ComPort", 4);
  // With duplicates or odd spacing, an update could land on a line that a later read does not
  // pick; a fresh registry shows that 4 is what the file now gives.
  EXPECT_EQ(TnRegistry(file).ReadInteger("ComPort"), 4);
}

TEST_F(SettingsStoreTest, RejectedWritesLeaveFileAndMemoryAsTheyWere) {
  fs::create_directories(file.parent_path());
  const std::string original = Store("\"ComPort\"=dword:00000002\n");
  test::WriteBytes(file, original);
  TnRegistry registry(file);
  // The format holds one value per line, so a line feed inside a string would break the file
  // apart. The write is refused before anything changes.
  EXPECT_THROW(registry.WriteString("Language", "two\nlines"), SettingsError);
  EXPECT_EQ(registry.ReadString("Language"), std::nullopt);
  EXPECT_EQ(test::ReadBytes(file), original);

  const fs::path blocker = dir.Path() / "blocker"; // a file where a folder should be
  test::WriteBytes(blocker, "");
  // Opening succeeds although the parent is a regular file; the failure comes with the first
  // write, which cannot create its folder.
  TnRegistry unwritable(blocker / "DIZAZUZ32.reg");
  EXPECT_THROW(unwritable.WriteInteger("ComPort", 5), SettingsError);
  EXPECT_THROW(unwritable.ReadIntegerDefault("AutoLoadLastUsedFile", 0), SettingsError);
  // Neither the rejected 5 nor the rejected default may linger in memory, or the program would go
  // on with values that were not saved.
  EXPECT_EQ(unwritable.ReadInteger("ComPort"), std::nullopt);
  EXPECT_EQ(unwritable.ReadInteger("AutoLoadLastUsedFile"), std::nullopt);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
      << "no temporary file left behind";
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeReadIsNeverOverwritten) {
  fs::create_directories(file); // a folder where the file should be
  // The braces matter: with parentheses the statement would declare a variable named file instead
  // of opening the store.
  EXPECT_THROW(TnRegistry{file}, SettingsError);
  {
    ScopedEnv settings("DIZAZUZ_SETTINGS", file.c_str());
    WriteSettingInteger("ComPort", 1); // failure ignored, nothing thrown
    WriteSettingString("Language", "English");
  }
  EXPECT_TRUE(fs::is_directory(file));
  const fs::path huge = dir.Path() / "huge.reg";
  test::WriteBytes(huge, std::string(2 * 1024 * 1024, 'x'));
  // A file of 2 MiB is refused when it is opened, and the size check below confirms that it was
  // not cut short or replaced.
  EXPECT_THROW(TnRegistry{huge}, SettingsError);
  EXPECT_EQ(fs::file_size(huge), 2u * 1024 * 1024);
}

TEST_F(SettingsStoreTest, WritesKeepPermissionsAndFollowSymbolicLinks) {
  fs::create_directories(file.parent_path());
  test::WriteBytes(file, Store(""));
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  const fs::path link = dir.Path() / "link.reg";
  fs::create_symlink(file, link);
  // Writes through the link. A replacement aimed at the link's own name would turn it into a
  // regular file and leave the target without the new value.
  TnRegistry(link).WriteInteger("ComPort", 4);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TnRegistry(file).ReadInteger("ComPort"), 4);
  // The mask drops the special bits; what remains must be the 0640 set above, not a default mode
  // for new files.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SettingsFilePathTest, EnvironmentChoosesTheFile) {
  {
    ScopedEnv settings("DIZAZUZ_SETTINGS", "/tmp/x/settings.reg");
    EXPECT_EQ(SettingsFilePath(), "/tmp/x/settings.reg");
  }
  // The variable may be set in the environment the tests run in, and it would win over both
  // fallbacks below.
  ScopedEnv settings("DIZAZUZ_SETTINGS", nullptr);
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SettingsFilePath(), "/cfg/MorviskControls/DIZAZUZ32.reg");
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", "");
  // HOME is the last resort and gets .config added, whereas the folder from XDG_CONFIG_HOME above
  // is used as it is.
  ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/MorviskControls/DIZAZUZ32.reg");
}

} // namespace
} // namespace dz
