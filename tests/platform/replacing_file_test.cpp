// Replacing a file on disk, in every situation that decides where the bytes go: through
// links, onto devices, into full disks and read-only folders. Whatever fails leaves the old
// file as it was and no temporary file behind.

#include "platform/replacing_file.h"

#include "platform/same_file.h"

#include "support/file_bytes.h"
#include "support/private_mounts.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "the previous file\r\n";

enum class Fault { None, ReadOnlyFolder, NoRoomForData, NoRoomForAFile };

struct Case {
  const char* name;
  Fault fault;
  WriteRule rule;
  // Makes the folder's files; gives the path written to.
  fs::path (*arrange)(const fs::path& folder);
  // The file whose bytes tell the outcome, relative to the folder (absolute for devices).
  const char* checked;
  int error; // 0: the write succeeds
  const char* keptLink = nullptr;
};

fs::path OldFile(const fs::path& folder) {
  test::WriteBytes(folder / "texts.txt", kOld);
  return folder / "texts.txt";
}
fs::path NewFile(const fs::path& folder) {
  return folder / "texts.txt";
}
fs::path LinkToOldFile(const fs::path& folder) {
  test::WriteBytes(folder / "texts.txt", kOld);
  fs::create_symlink("texts.txt", folder / "link.txt");
  return folder / "link.txt";
}
fs::path ChainOfLinks(const fs::path& folder) {
  fs::create_directory(folder / "real");
  test::WriteBytes(folder / "real" / "texts.txt", kOld);
  fs::create_symlink(folder / "real" / "texts.txt", folder / "first.txt");
  fs::create_symlink("first.txt", folder / "link.txt");
  return folder / "link.txt";
}
fs::path DanglingLink(const fs::path& folder) {
  fs::create_symlink("texts.txt", folder / "link.txt");
  return folder / "link.txt";
}
fs::path MissingFolder(const fs::path& folder) {
  return folder / "none" / "texts.txt";
}
fs::path AFolder(const fs::path& folder) {
  fs::create_directory(folder / "texts.txt");
  return folder / "texts.txt";
}
fs::path FullDevice(const fs::path&) {
  return "/dev/full";
}
fs::path NullDevice(const fs::path&) {
  return "/dev/null";
}

constexpr WriteRule kOwn = WriteRule::Replace;
constexpr WriteRule kDocument = WriteRule::AsPlainRewrite;

const Case kCases[] = {
    {"NewFile", Fault::None, kOwn, NewFile, "texts.txt", 0},
    {"OldFile", Fault::None, kDocument, OldFile, "texts.txt", 0},
    {"LinkKeepsPointingAtTheNewFile", Fault::None, kOwn, LinkToOldFile, "texts.txt", 0, "link.txt"},
    {"ChainOfLinks", Fault::None, kDocument, ChainOfLinks, "real/texts.txt", 0, "link.txt"},
    {"DanglingLinkCreatesTheFileItNames", Fault::None, kOwn, DanglingLink, "texts.txt", 0,
     "link.txt"},
    {"DanglingLinkAsDocument", Fault::None, kDocument, DanglingLink, "texts.txt", 0, "link.txt"},
    {"MissingFolder", Fault::None, kOwn, MissingFolder, "none", ENOENT},
    {"MissingFolderAsDocument", Fault::None, kDocument, MissingFolder, "none", ENOENT},
    {"FolderInPlaceOfTheFile", Fault::None, kDocument, AFolder, "texts.txt", EISDIR},
    {"DeviceWrittenInPlace", Fault::None, kOwn, NullDevice, "/dev/null", 0},
    {"FullDeviceFails", Fault::None, kDocument, FullDevice, "/dev/full", ENOSPC},
    {"ReadOnlyFolderKeepsTheOldFile", Fault::ReadOnlyFolder, kOwn, OldFile, "texts.txt", -1},
    {"ReadOnlyFolderTakesNoNewDocument", Fault::ReadOnlyFolder, kDocument, NewFile, "texts.txt",
     -1},
    {"NoRoomForTheData", Fault::NoRoomForData, kOwn, OldFile, "texts.txt", ENOSPC},
    {"NoRoomForTheDataOfADocument", Fault::NoRoomForData, kDocument, OldFile, "texts.txt", ENOSPC},
    {"NoRoomForANewFileNeverRewritesInPlace", Fault::NoRoomForAFile, kDocument, OldFile,
     "texts.txt", ENOSPC},
};

// The fault of a case, in place for the test's lifetime.
class FaultInPlace {
public:
  FaultInPlace(Fault fault, const fs::path& folder) : m_fault(fault), m_folder(folder) {
    if (fault == Fault::NoRoomForData || fault == Fault::NoRoomForAFile) {
      // Room for the root folder, the old file, the filler and one more file.
      m_disk = std::make_unique<test::SmallFileSystem>(folder, 64 * 1024,
                                                       fault == Fault::NoRoomForAFile ? 4 : 1000);
      m_reason = m_disk->Available() ? "" : m_disk->Reason();
    }
  }
  const std::string& Reason() const { return m_reason; }

  // After the files are made: fills the disk or closes the folder.
  void Apply() {
    if (m_fault == Fault::ReadOnlyFolder) {
      m_readOnly = std::make_unique<test::ReadOnlyFolder>(m_folder);
      m_reason = m_readOnly->Available() ? "" : m_readOnly->Reason();
    } else if (m_fault == Fault::NoRoomForData) {
      m_disk->Fill(0);
    } else if (m_fault == Fault::NoRoomForAFile) {
      m_disk->Fill(4096); // a page to spare: too little for the data
      for (int n = 0;; ++n) {
        const int fd = ::open((m_folder / ("other" + std::to_string(n))).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
          break;
        }
        ::close(fd);
      }
    }
  }

private:
  Fault m_fault;
  fs::path m_folder;
  std::unique_ptr<test::SmallFileSystem> m_disk;
  std::unique_ptr<test::ReadOnlyFolder> m_readOnly;
  std::string m_reason;
};

// Written by the whole-content function under the program's own rule and by the
// streaming writer, in two pieces, under the documents' rule.
std::error_code Replace(const fs::path& target, WriteRule rule, std::string_view content) {
  if (rule == WriteRule::Replace) {
    return ReplaceFileContents(target, content, 0644);
  }
  ReplacingFileWriter writer;
  const std::size_t half = content.size() / 2;
  if (writer.Open(target, rule) && writer.Write(content.substr(0, half)) &&
      writer.Write(content.substr(half)) && writer.Commit()) {
    return {};
  }
  return writer.Error();
}

class ReplacingFile : public ::testing::TestWithParam<Case> {};

TEST_P(ReplacingFile, WritesWhereTheRuleSaysOrKeepsEverything) {
  const Case& c = GetParam();
  const test::TempDir dir;
  const fs::path folder = dir.Path() / "folder";
  fs::create_directory(folder);
  FaultInPlace fault(c.fault, folder);
  if (!fault.Reason().empty()) {
    GTEST_SKIP() << "cannot mount here: " << fault.Reason();
  }
  const fs::path target = c.arrange(folder);
  fault.Apply();
  if (!fault.Reason().empty()) {
    GTEST_SKIP() << "cannot make a folder read-only here: " << fault.Reason();
  }
  const fs::path checked = fs::path(c.checked).is_absolute() ? c.checked : folder / c.checked;
  const bool existed = fs::exists(checked);
  const std::vector<std::string> before = test::FolderEntries(folder);
  const std::string content(20000, 'x'); // more than a page left on a full disk

  const std::error_code error = Replace(target, c.rule, content);

  if (c.error == 0) {
    EXPECT_FALSE(error) << error.message();
    if (fs::is_regular_file(checked)) {
      EXPECT_EQ(test::ReadBytes(checked), content);
    } else {
      EXPECT_TRUE(fs::is_character_file(checked)) << "a device stays a device";
    }
  } else {
    EXPECT_TRUE(error);
    if (c.error > 0) {
      EXPECT_EQ(error.value(), c.error) << error.message();
    } else {
      EXPECT_TRUE(error.value() == EROFS || error.value() == EACCES) << error.message();
    }
    if (existed && fs::is_regular_file(checked)) {
      EXPECT_EQ(test::ReadBytes(checked), kOld);
    }
    EXPECT_EQ(test::FolderEntries(folder), before);
  }
  if (c.keptLink != nullptr) {
    EXPECT_TRUE(fs::is_symlink(folder / c.keptLink));
  }
  for (const std::string& name : test::FolderEntries(folder)) {
    EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Situations, ReplacingFile, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ReplacingFile, KeepsTheOldPermissionsAndGivesNewFilesTheUmaskedMode) {
  const test::TempDir dir;
  const fs::path old = dir.Path() / "old.reg";
  test::WriteBytes(old, kOld);
  ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
  ASSERT_FALSE(ReplaceFileContents(old, "new", 0600));
  ReplacingFileWriter writer;
  ASSERT_TRUE(writer.Open(old) && writer.Write("newer") && writer.Commit());
  EXPECT_EQ(test::ReadBytes(old), "newer");
  EXPECT_EQ(fs::status(old).permissions(), static_cast<fs::perms>(0640));

  const mode_t mask = ::umask(027);
  ASSERT_FALSE(ReplaceFileContents(dir.Path() / "new.ini", "new", 0644));
  ::umask(mask);
  EXPECT_EQ(fs::status(dir.Path() / "new.ini").permissions(), static_cast<fs::perms>(0640));
}

TEST(ReplacingFile, AnUncommittedWriterLeavesTheOldFile) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "texts.txt";
  test::WriteBytes(file, kOld);
  {
    ReplacingFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    ASSERT_TRUE(writer.Write("half"));
  }
  EXPECT_EQ(test::ReadBytes(file), kOld);
  EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"texts.txt"});
}

// home/proj is a link to ../data/proj, and data/proj/texts.txt one to ../shared/texts.txt:
// the file is data/shared/texts.txt, not home/shared/texts.txt, which the link's text read
// from the name it was reached by would give.
TEST(ReplacingFile, RelativeLinksCountFromTheFolderTheyReallyAreIn) {
  const test::TempDir dir;
  const fs::path root = dir.Path();
  for (const char* folder : {"home", "data/proj", "data/shared", "home/shared"}) {
    fs::create_directories(root / folder);
  }
  fs::create_directory_symlink("../data/proj", root / "home" / "proj");
  fs::create_symlink("../shared/texts.txt", root / "data" / "proj" / "texts.txt");
  test::WriteBytes(root / "data" / "shared" / "texts.txt", kOld);
  test::WriteBytes(root / "home" / "shared" / "texts.txt", "unrelated");
  const fs::path name = root / "home" / "proj" / "texts.txt";

  EXPECT_TRUE(fs::equivalent(FileBehindLinks(name), root / "data" / "shared" / "texts.txt"))
      << FileBehindLinks(name);
  ReplacingFileWriter writer;
  ASSERT_TRUE(writer.Open(name) && writer.Write("new") && writer.Commit());
  EXPECT_EQ(test::ReadBytes(root / "data" / "shared" / "texts.txt"), "new");
  EXPECT_EQ(test::ReadBytes(root / "home" / "shared" / "texts.txt"), "unrelated");
  EXPECT_TRUE(fs::is_symlink(root / "data" / "proj" / "texts.txt"));
}

struct Owner {
  uid_t uid;
  gid_t gid;
};

// The user nobody and its group, for files owned by someone else.
std::optional<Owner> Nobody() {
  const passwd* user = ::getpwnam("nobody");
  if (user == nullptr) {
    return std::nullopt;
  }
  const group* nogroup = ::getgrnam("nogroup");
  return Owner{user->pw_uid, nogroup != nullptr ? nogroup->gr_gid : user->pw_gid};
}

TEST(ReplacingFile, KeepsOwnerGroupAndModeOfSomeoneElsesFile) {
  const std::optional<Owner> nobody = Nobody();
  if (::geteuid() != 0 || !nobody) {
    GTEST_SKIP() << "needs root and a user nobody";
  }
  const test::TempDir dir;
  const fs::path file = dir.Path() / "texts.txt";
  test::WriteBytes(file, kOld);
  ASSERT_EQ(::chown(file.c_str(), nobody->uid, nobody->gid), 0);
  ASSERT_EQ(::chmod(file.c_str(), 02664), 0);
  for (const WriteRule rule : {WriteRule::AsPlainRewrite, WriteRule::Replace}) {
    ReplacingFileWriter writer;
    ASSERT_TRUE(writer.Open(file, rule) && writer.Write("new") && writer.Commit());
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody->uid);
    EXPECT_EQ(status.st_gid, nobody->gid);
    EXPECT_EQ(status.st_mode & 07777, 02664U);
    EXPECT_EQ(test::ReadBytes(file), "new");
  }
}

// Every name of the file shows the new bytes; a failed write leaves the old ones under
// each, and no copy is left in either case.
TEST(ReplacingFile, HardLinkedFilesAreWrittenInPlaceAfterACopy) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "texts.txt";
  const fs::path other = dir.Path() / "other name.txt";
  test::WriteBytes(file, kOld);
  fs::create_hard_link(file, other);
  {
    ReplacingFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    ASSERT_TRUE(writer.Write("half"));
    EXPECT_EQ(test::FolderEntries(dir.Path()).size(), 3U) << "the copy beside it";
  }
  EXPECT_EQ(test::ReadBytes(file), kOld);
  EXPECT_EQ(test::ReadBytes(other), kOld);
  EXPECT_EQ(test::FolderEntries(dir.Path()),
            (std::vector<std::string>{"other name.txt", "texts.txt"}));

  ReplacingFileWriter writer;
  ASSERT_TRUE(writer.Open(other) && writer.Write("new") && writer.Commit());
  EXPECT_EQ(test::ReadBytes(file), "new");
  EXPECT_TRUE(fs::equivalent(file, other));
  EXPECT_EQ(test::FolderEntries(dir.Path()),
            (std::vector<std::string>{"other name.txt", "texts.txt"}));
}

// A user who may write a file but not give a new one its owner rewrites it in place, so the
// file keeps its owner; the user's writer runs in a child that has become nobody.
TEST(ReplacingFile, AnOwnerTheWriterCannotGiveIsKeptByWritingInPlace) {
  const std::optional<Owner> nobody = Nobody();
  if (::geteuid() != 0 || !nobody) {
    GTEST_SKIP() << "needs root and a user nobody";
  }
  const test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  const fs::path file = dir.Path() / "texts.txt";
  test::WriteBytes(file, kOld);
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0); // root's file, writable by all
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool asNobody = ::setgid(nobody->gid) == 0 && ::setuid(nobody->uid) == 0;
    ReplacingFileWriter writer;
    const bool written = asNobody && writer.Open(file) && writer.Write("new") && writer.Commit();
    ::_exit(written ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(test::ReadBytes(file), "new");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0U);
  EXPECT_EQ(info.st_mode & 07777, 0666U);
  EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"texts.txt"});
}

TEST(SameFile, EveryNameOfOneFileIsTheSameFile) {
  const test::TempDir dir;
  const fs::path file = dir.Path() / "texts.txt";
  test::WriteBytes(file, kOld);
  test::WriteBytes(dir.Path() / "other.txt", kOld);
  fs::create_directory(dir.Path() / "sub");
  fs::create_directory_symlink("sub", dir.Path() / "linked");
  fs::create_symlink("../texts.txt", dir.Path() / "sub" / "link.txt");
  fs::create_hard_link(file, dir.Path() / "hard.txt");
  const std::pair<fs::path, bool> cases[] = {
      {file, true},
      {dir.Path() / "sub" / ".." / "texts.txt", true},
      {dir.Path() / "linked" / "link.txt", true}, // a link reached through a linked folder
      {dir.Path() / "hard.txt", true},
      {dir.Path() / "other.txt", false}, // the same bytes are not the same file
      {dir.Path() / "missing.txt", false},
  };
  for (const auto& [name, same] : cases) {
    EXPECT_EQ(IsSameFile(name, file), same) << name;
  }
  EXPECT_FALSE(IsSameFile(dir.Path() / "missing.txt", dir.Path() / "missing.txt"));
}

} // namespace
} // namespace dz
