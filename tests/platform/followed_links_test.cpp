// Links in a folder everyone may write to, planted by another real user: followed only as
// the kernel's protection of such folders would follow them.

#include "platform/followed_links.h"
#include "platform/replacing_file.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// One combination of folder owner, folder mode and link owner, with the outcome expected when this
// user writes through the link.
struct Case {
  const char* what;
  bool folderOfNobody; // else this user's
  mode_t folderMode;
  bool linkOfNobody; // else this user's
  bool followed;
};

class FollowedLinks : public ::testing::TestWithParam<Case> {};

TEST_P(FollowedLinks, AWriteFollowsALinkOnlyWhereTheKernelWould) {
  if (!test::CanActAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  }
  const Case c = GetParam();
  const test::TempDir dir;
  const fs::path shared =
      test::SharedFolder(dir.Path(), "shared", c.folderOfNobody ? test::NobodyUid() : ::geteuid());
  ASSERT_FALSE(shared.empty());
  // Unlike a mode given at creation, chmod is not narrowed by the umask, so the folder gets
  // exactly these bits, the sticky bit included.
  ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
  const fs::path victim = dir.Path() / "victim.txt";
  test::WriteBytes(victim, "victim");
  const fs::path link = shared / "out.txt";
  if (c.linkOfNobody) {
    // The link's owner is what decides, so another user has to create it.
    ASSERT_TRUE(test::RunAsNobody({"/bin/ln", "-s", victim.string(), link.string()}));
  } else {
    fs::create_symlink(victim, link);
  }

  ReplacingFileWriter writer;
  // The chain stops at the first step that fails, so a refusal may come from any of the three.
  const bool written = writer.Open(link) && writer.Write("new") && writer.Commit();
  EXPECT_EQ(written, c.followed) << c.what;
  EXPECT_EQ(test::ReadBytes(victim), c.followed ? "new" : "victim") << c.what;
  // Even a followed write must replace the target; renaming the new file over the link itself
  // would leave a regular file here.
  EXPECT_TRUE(fs::is_symlink(link)) << c.what;
  if (!c.followed) {
    ASSERT_TRUE(writer.Refused().has_value()) << c.what;
    EXPECT_EQ(writer.Refused()->link, link);
    EXPECT_EQ(writer.Refused()->ownerName, "nobody");
    EXPECT_NE(writer.Error().message().find("nobody"), std::string::npos)
        << writer.Error().message();
    EXPECT_EQ(writer.Error(), std::errc::permission_denied);
  }
}

// With the sticky bit set, a link is followed if its owner is the writer or the folder's owner. In
// the first case nobody's link lies in this user's folder and matches neither, so it is refused;
// in the third, nobody owns both and it is followed. Mode 0777 lacks the sticky bit, so there the
// link's owner does not matter.
INSTANTIATE_TEST_SUITE_P(
    SharedFolders, FollowedLinks,
    ::testing::Values(Case{"another user's link in a sticky folder", false, 01777, true, false},
                      Case{"one's own link there", false, 01777, false, true},
                      Case{"the link of the folder's owner", true, 01777, true, true},
                      Case{"a folder without the sticky bit", false, 0777, true, true}));

// The link may be any folder on the way, not only the file's own name.
TEST(FollowedLinks, AFolderLinkOfAnotherUserIsRefusedToo) {
  if (!test::CanActAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  }
  const test::TempDir dir;
  const fs::path shared = test::SharedFolder(dir.Path(), "shared", ::geteuid());
  const fs::path victims = dir.Path() / "victims";
  fs::create_directory(victims);
  ASSERT_TRUE(test::RunAsNobody({"/bin/ln", "-s", victims.string(), (shared / "d").string()}));

  const FollowedPath followed = FollowLinks(shared / "d" / "." / "out.txt");
  ASSERT_TRUE(followed.refused.has_value());
  // The refusal names the link itself, without the "." or the file name that follow it in the
  // path.
  EXPECT_EQ(followed.refused->link, shared / "d");
  EXPECT_NE(ReplaceFileContents(shared / "d" / "out.txt", "new", 0600), std::error_code{});
  EXPECT_FALSE(fs::exists(victims / "out.txt"));
}

TEST(FollowedLinks, ResolvesDotsAndRelativeLinksInTheFolderTheyAreIn) {
  const test::TempDir dir;
  // The temporary folder may itself be reached through a link; without its canonical form the
  // resolved paths below could differ in their beginning.
  const fs::path root = fs::canonical(dir.Path());
  fs::create_directories(root / "a" / "b");
  fs::create_symlink("b/../b", root / "a" / "up");
  fs::create_symlink("missing.txt", root / "a" / "b" / "dangling");
  // "up" leads to a/b/../b, which is a/b, and "dangling" is then read relative to a/b, giving
  // a/b/missing.txt although no such file exists.
  EXPECT_EQ(FollowLinks(root / "a" / "up" / "dangling").file, root / "a" / "b" / "missing.txt");
  EXPECT_EQ(FollowLinks(root / "nope" / "x.txt").file, root / "nope" / "x.txt");
  // A link to itself must not keep the resolver going forever, and it does not count as a refusal.
  fs::create_symlink("loop", root / "loop");
  EXPECT_FALSE(FollowLinks(root / "loop").refused.has_value());
}

} // namespace
} // namespace dz
