// Finding the user guide: a translation for the interface language first, the English guide
// otherwise, from the first folder that holds one; and the window that shows it offline.

#include "support/file_bytes.h"
#include "support/qt_test_app.h"
#include "support/test_paths.h"
#include "widgets/user_guide_files.h"
#include "widgets/user_guide_window.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

TEST(UserGuideFilesTest, PrefersTheInterfaceLanguagesTranslationThenTheFirstFolder) {
  test::TempDir dir;
  const fs::path installed = dir.Path() / "share";
  const fs::path build = dir.Path() / "build";
  fs::create_directories(installed);
  fs::create_directories(build);
  test::WriteBytes(installed / "user-guide.md", "# Guide\n");
  test::WriteBytes(build / "user-guide.md", "# Guide\n");
  test::WriteBytes(build / "user-guide.de.md", "# Handbuch\n");
  const std::vector<fs::path> folders{installed, build};
  const std::vector<fs::path> none{dir.Path() / "absent"};

  struct Case {
    std::vector<fs::path> folders;
    std::string language;
    std::optional<fs::path> found;
  };
  for (const Case& c : {Case{folders, "English", installed / "user-guide.md"},
                        Case{folders, "German", build / "user-guide.de.md"},
                        Case{{installed}, "German", installed / "user-guide.md"},
                        Case{folders, "Klingon", installed / "user-guide.md"},
                        Case{none, "English", std::nullopt}}) {
    EXPECT_EQ(FindUserGuide(c.folders, c.language), c.found) << c.language;
  }
}

TEST(UserGuideFilesTest, TheRunningProgramLooksInstalledFirstThenInItsBuildFolder) {
  const std::vector<fs::path> folders = UserGuideFolders();
  ASSERT_EQ(folders.size(), 2U);
  EXPECT_EQ(folders[0], test::BinDir().parent_path().parent_path() / "share" / "doc" / "dizazuz");
  EXPECT_EQ(folders[1], test::BinDir().parent_path() / "docs");
}

TEST(UserGuideWindowTest, ShowsMarkdownWithPicturesBesideItAndFollowsLocalLinks) {
  test::QtApp();
  test::TempDir dir;
  const fs::path pictures = test::SourceDir() / "src" / "resources" / "icons" / "dizazuz-48.png";
  fs::create_directories(dir.Path() / "shots");
  fs::copy_file(pictures, dir.Path() / "shots" / "icon.png");
  test::WriteBytes(dir.Path() / "guide.md",
                   "# The Guide\n\n![icon](shots/icon.png)\n\nSee [more](more.md).\n");
  test::WriteBytes(dir.Path() / "more.md", "# More\n");

  UserGuideWindow window;
  window.ShowGuide(dir.Path() / "guide.md", QStringLiteral("Guide"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Guide");
  auto& browser = const_cast<QTextBrowser&>(window.Browser());
  EXPECT_TRUE(browser.toPlainText().startsWith("The Guide")) << browser.toPlainText().toStdString();
  EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl("shots/icon.png")).isNull());
  EXPECT_FALSE(browser.openExternalLinks()) << "the guide works offline, without a browser";

  browser.setSource(QUrl("more.md"));
  EXPECT_EQ(browser.toPlainText(), "More");
  browser.backward();
  EXPECT_TRUE(browser.toPlainText().startsWith("The Guide"));
}

} // namespace
} // namespace dz
