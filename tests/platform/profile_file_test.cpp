/*
 * Checks how INI-style profile text is read and changed, first on strings in memory and then on
 * files in a temporary folder. Tables of cases run the parser and the single-key writer, and the
 * writer's result goes back through the parser to show that the value survives the round trip. The
 * file tests add what only a disk can show: permissions, links, failed writes and paths that are
 * not regular files. Reader and writer share the rules that names match without regard to case and
 * that the first matching section and key win.
 */
#include "platform/profile_file.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace dz {
namespace {

// An expected nullopt means that the key is not found, which differs from an empty string, the
// value of a key that is there but holds nothing.
struct ReadCase {
  const char* name;
  std::string content;
  std::string section;
  std::string key;
  std::optional<std::string> expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FollowsTheProfileRules) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ProfileData(c.content).ReadString(c.section, c.key), c.expected);
}

// Longer than the 2047 bytes that a read returns. In the quoted case the quotes come off before
// the cut: cutting first would leave an opening quote without its partner and only 2046 letters.
const std::string kLong(3000, 'x');

// Sections of the same name are not merged: in FirstSectionWins the second [a] holds "other", yet
// the lookup finds nothing. A line without an equals sign is a key with an empty value and hides a
// later one of that name. "[B" without its closing bracket starts no section, so the key after it
// still belongs to A. NulByteKept passes the length 10 because a plain literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRead,
    testing::Values(
        ReadCase{"Plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"SectionCase", "[English]\r\nk=v\r\n", "eNGLISH", "k", "v"},
        ReadCase{"KeyCase", "[A]\r\nsFileNew=v\r\n", "A", "SFILENEW", "v"},
        ReadCase{"FirstKeyWins", "[A]\nk=first\nK=second\n", "A", "k", "first"},
        ReadCase{"FirstSectionWins", "[A]\nk=first\n[a]\nk=second\nother=x\n", "A", "other",
                 std::nullopt},
        ReadCase{"BlanksAround", "  [A]  \n \t k \t=\t  v w  \t\n", "A", "k", "v w"},
        ReadCase{"BlanksInsideBrackets", "[ A ]\nk=v\n", "A", "k", "v"},
        ReadCase{"DoubleQuotes", "[A]\nk=\"  spaced  \"\n", "A", "k", "  spaced  "},
        ReadCase{"SingleQuotes", "[A]\nk='x'\n", "A", "k", "x"},
        ReadCase{"MixedQuotesStay", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
        ReadCase{"LoneQuoteStays", "[A]\nk=\"\n", "A", "k", "\""},
        ReadCase{"EmptyQuotes", "[A]\nk=\"\"\n", "A", "k", ""},
        ReadCase{"InnerQuotesStay", "[A]\nk=a \"b\" c\n", "A", "k", "a \"b\" c"},
        ReadCase{"EqualsInValue", "[A]\nk=a=b\n", "A", "k", "a=b"},
        ReadCase{"CommentIgnored", "[A]\n;k=commented\nk=v\n", "A", "k", "v"},
        ReadCase{"CommentIsNoKey", "[A]\n;k=commented\n", "A", ";k", std::nullopt},
        ReadCase{"NoEqualsIsEmptyKey", "[A]\nk\nk=later\n", "A", "k", ""},
        ReadCase{"KeyBeforeAnySection", "k=v\n[A]\n", "A", "k", std::nullopt},
        ReadCase{"MissingSection", "[A]\nk=v\n", "B", "k", std::nullopt},
        ReadCase{"OtherSectionsKeyNotSeen", "[A]\n[B]\nk=v\n", "A", "k", std::nullopt},
        ReadCase{"CutTo2047", "[A]\nk=" + kLong + "\n", "A", "k", kLong.substr(0, 2047)},
        ReadCase{"QuotedThenCut", "[A]\nk=\"" + kLong + "\"\n", "A", "k", kLong.substr(0, 2047)},
        ReadCase{"LoneCrEndsLine", "[A]\rk=v\rj=w", "A", "j", "w"},
        ReadCase{"LfOnly", "[A]\nk=v", "A", "k", "v"},
        ReadCase{"CtrlZIsBlank", "[A]\r\nk=v\r\n\x1a", "A", "k", "v"},
        ReadCase{"HighBytesKept", "[\xC4rger]\nk=\xE4\xFF\x81\n", "\xC4rger", "k", "\xE4\xFF\x81"},
        ReadCase{"NulByteKept", std::string("[A]\nk=a\0b\n", 10), "A", "k", std::string("a\0b", 3)},
        ReadCase{"BracketWithoutCloseIsKey", "[A]\n[B\nk=v\n", "A", "k", "v"},
        ReadCase{"TextAfterBracketIgnored", "[A] trailing\nk=v\n", "A", "k", "v"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

// An empty section name is left out of the list, and a name that no longer fits in the room is
// dropped.
TEST(ProfileData, SectionNamesInFileOrderWithinTheRoom) {
  EXPECT_EQ(ProfileData("[B]\n[A]\n[]\n[C]\n").SectionNames(),
            (std::vector<std::string>{"B", "A", "C"}));

  // 16 names of 1023 bytes use 16 * 1024 + 1 bytes: one too many for the last one.
  std::string content;
  for (char c = 'a'; c < 'a' + 16; ++c) {
    content += "[" + std::string(1023, c) + "]\n";
  }
  const auto names = ProfileData(content).SectionNames();
  ASSERT_EQ(names.size(), 15u);
  // The letters 'a' to 'o' make fifteen names, so the missing one is 'p', the last in the file;
  // the names before it come back at full length.
  EXPECT_EQ(names.back(), std::string(1023, 'o'));
}

TEST(ProfileData, SectionEntriesKeepFileOrder) {
  const ProfileData data("[A]\nb=2\n;c=3\na=\"1\"\n[B]\nz=9\n");
  // The lookup ignores case, skips the comment line, takes the quotes off the value and stops at
  // the next section. An unknown section gives an empty list, not an error.
  EXPECT_EQ(data.SectionEntries("a"), (std::vector<ProfileData::Entry>{{"b", "2"}, {"a", "1"}}));
  EXPECT_TRUE(data.SectionEntries("none").empty());
}

TEST(ProfileData, RandomBytesNeverBreakTheParser) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    std::string content(static_cast<std::size_t>(random() % 4000), '\0');
    for (char& c : content) {
      // Plenty of structure bytes so that sections and keys actually occur.
      const int b = byte(random);
      // Of the 256 byte values, the 40 lowest are mapped onto the eight structure characters, five
      // values for each; 10, for example, gives 10 % 8 = 2, the equals sign. Higher values are
      // used as they are.
      c = static_cast<char>(b < 40 ? "[]=;\r\n\"'"[b % 8] : b);
    }
    const ProfileData data(content);
    for (const std::string& name : data.SectionNames()) {
      for (const auto& [key, value] : data.SectionEntries(name)) {
        EXPECT_LE(value.size(), kMaxProfileValue);
        // What the listing reports must also be found by name. This holds for repeated sections
        // and keys as well, since both lookups settle on the first match.
        EXPECT_TRUE(data.ReadString(name, key).has_value());
      }
    }
  }
}

// The texts before and after are whole files, so a stray change anywhere outside the key makes the
// comparison fail.
struct WriteCase {
  const char* name;
  std::string before;
  std::string value;
  std::string after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheOneKey) {
  const WriteCase& c = GetParam();
  const std::string written = SetProfileString(c.before, "Application", "LastUsedFile0", c.value);
  EXPECT_EQ(written, c.after);
  // Reading back proves that quoting is undone: " a " is stored inside double quotes, and without
  // them the reader would strip its blanks.
  EXPECT_EQ(ProfileData(written).ReadString("Application", "LastUsedFile0"), c.value);
}

// New lines take the line ending already in use, and an empty file gets CR LF. A replaced line is
// written afresh with the caller's spelling and no blanks around the equals sign, while the
// section line stays as it was. A new key goes straight after the section's last key, before any
// blank line, and a last line without an ending gets one first. A new section is set off by a
// blank line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"NewFile", "", "/a.txt", "[Application]\r\nLastUsedFile0=/a.txt\r\n"},
        WriteCase{
            "ReplacesFirstMatchOnly",
            "; kept\r\n[Other]\r\nLastUsedFile0=x\r\n[APPLICATION]\r\n lastusedfile0 = old \r\n"
            "LastUsedFile0=dup\r\nLastUsedFile1=b\r\n[Application]\r\nLastUsedFile0=z\r\n",
            "/new",
            "; kept\r\n[Other]\r\nLastUsedFile0=x\r\n[APPLICATION]\r\nLastUsedFile0=/new\r\n"
            "LastUsedFile0=dup\r\nLastUsedFile1=b\r\n[Application]\r\nLastUsedFile0=z\r\n"},
        WriteCase{"AddsAfterTheSectionsLastKey", "[Application]\nLastUsedFile1=b\n\n[Next]\nk=v\n",
                  "/a", "[Application]\nLastUsedFile1=b\nLastUsedFile0=/a\n\n[Next]\nk=v\n"},
        WriteCase{"AddsToASectionAtTheEndWithoutLineEnd", "[Application]\r\nLastUsedFile1=b", "/a",
                  "[Application]\r\nLastUsedFile1=b\r\nLastUsedFile0=/a\r\n"},
        WriteCase{"AddsTheSection", "[Other]\nk=v", "/a",
                  "[Other]\nk=v\n\n[Application]\nLastUsedFile0=/a\n"},
        WriteCase{"QuotesOuterBlanks", "", " a ", "[Application]\r\nLastUsedFile0=\" a \"\r\n"},
        WriteCase{"QuotesEnclosingQuotes", "", "'a'", "[Application]\r\nLastUsedFile0=\"'a'\"\r\n"},
        WriteCase{"EmptyValue", "[Application]\r\nLastUsedFile0=x\r\n", "",
                  "[Application]\r\nLastUsedFile0=\r\n"},
        WriteCase{"HighBytes", "", "/\xE4\xFF", "[Application]\r\nLastUsedFile0=/\xE4\xFF\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

TEST(ProfileWrite, RefusesWhatWouldChangeTheFileStructure) {
  EXPECT_FALSE(IsWritableValue("a\nb"));
  EXPECT_FALSE(IsWritableValue("a\rb"));
  EXPECT_FALSE(IsWritableValue(std::string("a\0b", 3)));
  // 2045 bytes is the longest value accepted. That lies below the 2047 bytes that a read keeps, so
  // a value that passes is not cut when it is read back.
  EXPECT_FALSE(IsWritableValue(std::string(2046, 'x')));
  EXPECT_TRUE(IsWritableValue(std::string(2045, 'x')));
  // Each of these keys would be read back as something else: "a=b" splits at its equals sign, ";a"
  // is a comment, and the blank before " a" is stripped.
  EXPECT_FALSE(IsWritableKey("a=b"));
  EXPECT_FALSE(IsWritableKey(";a"));
  EXPECT_FALSE(IsWritableKey("[a"));
  EXPECT_FALSE(IsWritableKey(" a"));
  EXPECT_FALSE(IsWritableKey(""));
  EXPECT_FALSE(IsWritableSection("a]b"));
  EXPECT_TRUE(IsWritableSection("Application"));
}

// Binary mode keeps CR LF pairs and high bytes as they are on disk. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller goes on. Existing content is replaced.
void Spit(const std::filesystem::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

TEST(ProfileFile, WritesCreateAndUpdateTheFile) {
  test::TempDir dir;
  const auto file = dir.Path() / "DIZAZUZ.INI";
  ASSERT_TRUE(WriteProfileString(file, "Application", "LastUsedFile0", "/a").ok);
  ASSERT_TRUE(WriteProfileString(file, "Application", "LastUsedFile1", "/b").ok);
  // The mode is changed between two writes, so the write that follows has to keep 0640 and not
  // fall back to the mode of a newly created file.
  chmod(file.c_str(), 0640);
  ASSERT_TRUE(WriteProfileString(file, "Application", "LastUsedFile0", "/c").ok);
  // The first key keeps its place when its value changes; it is not moved behind the second one.
  EXPECT_EQ(Slurp(file), "[Application]\r\nLastUsedFile0=/c\r\nLastUsedFile1=/b\r\n");
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  const auto data = ReadProfileFile(file);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->ReadString("application", "lastusedfile1"), "/b");
}

TEST(ProfileFile, WriteThroughALinkKeepsTheLink) {
  test::TempDir dir;
  Spit(dir.Path() / "real.ini", "[Application]\n");
  // The link's target is relative and is resolved from the link's own folder, not from the current
  // directory of the process.
  std::filesystem::create_symlink("real.ini", dir.Path() / "link.ini");
  ASSERT_TRUE(WriteProfileString(dir.Path() / "link.ini", "Application", "k", "v").ok);
  // is_symlink looks at the link itself. A write that put a new file at the link's path would fail
  // here and leave real.ini without the key.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.ini"));
  EXPECT_EQ(Slurp(dir.Path() / "real.ini"), "[Application]\nk=v\n");
}

TEST(ProfileFile, FailedWritesLeaveTheOldFileAndSayWhy) {
  test::TempDir dir;
  const auto file = dir.Path() / "DIZAZUZ.INI";
  Spit(file, "[Application]\nk=old\n");

  // The line feed would end the value and turn the rest into a section line of its own, so the
  // write is refused before the file changes, and the error names the file.
  const ProfileWriteResult unsafe = WriteProfileString(file, "Application", "k", "x\n[Evil]");
  EXPECT_FALSE(unsafe.ok);
  EXPECT_NE(unsafe.error.find(file.string()), std::string::npos);

  const auto missingFolder = dir.Path() / "none" / "DIZAZUZ.INI";
  const ProfileWriteResult noFolder = WriteProfileString(missingFolder, "Application", "k", "v");
  EXPECT_FALSE(noFolder.ok);
  // The missing folder is not created; the message passes on the system's reason.
  EXPECT_NE(noFolder.error.find("No such file"), std::string::npos);

  // A folder in place of the file cannot be read, so it is not replaced.
  const ProfileWriteResult folder = WriteProfileString(dir.Path(), "Application", "k", "v");
  EXPECT_FALSE(folder.ok);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));

  // Checked last, after all three failures, so that it covers the refused value as well as the two
  // bad paths.
  EXPECT_EQ(Slurp(file), "[Application]\nk=old\n");
}

TEST(ProfileFile, ReadRefusesWhatIsNoRegularFile) {
  test::TempDir dir;
  // A missing file is no data for the reader, whereas the writer creates it.
  EXPECT_FALSE(ReadProfileFile(dir.Path() / "missing.ini").has_value());
  EXPECT_FALSE(ReadProfileFile(dir.Path()).has_value());
  // This device never reaches an end, so a reader that did not look at the kind of file first
  // could go on reading without limit.
  EXPECT_FALSE(ReadProfileFile("/dev/zero").has_value());
  const auto fifo = dir.Path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadProfileFile(fifo).has_value()); // and does not hang waiting for a writer
}

} // namespace
} // namespace dz
