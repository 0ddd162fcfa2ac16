// Finding the user guide: a translation for the interface language first, the English guide
// otherwise, from the first folder that holds one; and the window that shows it offline.

#include "support/file_bytes.h"
#include "support/qt_test_app.h"
#include "support/test_paths.h"
#include "widgets/user_guide_files.h"
#include "widgets/user_guide_window.h"

#include "language/national_strings.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

// The language outranks the folder order. The first folder holds just the English guide, so a
// German reader gets the translation from the second, while a language without a translation gets
// the English guide from the first.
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
    // With no guide in the folders given, the result is empty rather than a path that does not
    // exist.
    EXPECT_EQ(FindUserGuide(c.folders, c.language), c.found) << c.language;
  }
}

TEST(UserGuideFilesTest, LooksBesideTheProgramInstalledAndBuiltEachPlaceOnce) {
  const fs::path programs = "/opt/tools/lib/dizazuz";
  // Relative places are resolved against the program's folder: two levels up from
  // /opt/tools/lib/dizazuz is /opt/tools, which gives /opt/tools/share/doc/dizazuz. The "docs"
  // folder beside the program's folder is added as well.
  const std::vector<fs::path> folders =
      UserGuideFolders({programs, "../../share/doc/dizazuz", "/home/me/src/build/docs",
                        "/usr/local/share/doc/dizazuz"});
  const std::vector<fs::path> expected{programs, "/opt/tools/share/doc/dizazuz",
                                       "/opt/tools/lib/docs", "/home/me/src/build/docs",
                                       "/usr/local/share/doc/dizazuz"};
  EXPECT_EQ(folders, expected);

  // In the build folder the relative places meet the build's own: each is named once.
  const std::vector<fs::path> inBuild = UserGuideFolders(
      {"/b/bin", "../../share/doc/dizazuz", "/b/docs", "/usr/local/share/doc/dizazuz"});
  // The folder beside /b/bin is /b/docs, the same as the build's own, so four places remain
  // instead of five. The first mention keeps its position, because the order decides which guide
  // is found.
  const std::vector<fs::path> once{"/b/bin", "/share/doc/dizazuz", "/b/docs",
                                   "/usr/local/share/doc/dizazuz"};
  EXPECT_EQ(inBuild, once);
}

TEST(UserGuideFilesTest, TheRunningProgramLooksBesideItselfFirstAndInItsBuildFolder) {
  const std::vector<fs::path> folders = UserGuideFolders();
  // Stops the test here if the list is too short, since front() needs at least one entry.
  ASSERT_GE(folders.size(), 3U);
  EXPECT_EQ(folders.front(), test::BinDir());
  EXPECT_NE(std::find(folders.begin(), folders.end(), test::BinDir().parent_path() / "docs"),
            folders.end());
  // Needs a real guide in one of these folders, so this also checks that the build puts one there.
  EXPECT_TRUE(FindUserGuide(folders, "English").has_value());
}

class UserGuideWindowTest : public ::testing::Test {
protected:
  UserGuideWindowTest() {
    // Runs after the members are built, so the window has been given a catalog that is not open
    // yet. EXPECT is used because the ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_EQ(catalog.Open("English", DefaultCatalogPath()), CatalogStatus::Ok);
  }
  // The window gives out its browser as const; the tests need to send it keys and follow links in
  // it.
  QTextBrowser& Browser() { return const_cast<QTextBrowser&>(window.Browser()); }

  // The application comes before the window.
  struct WithApplication {
    WithApplication() { test::QtApp(); }
  } application;
  test::TempDir dir;
  NationalStringList catalog;
  UserGuideWindow window{catalog};
};

TEST_F(UserGuideWindowTest, ShowsMarkdownWithPicturesBesideItAndFollowsLocalLinks) {
  const fs::path pictures = test::SourceDir() / "src" / "resources" / "icons" / "dizazuz-48.png";
  fs::create_directories(dir.Path() / "shots");
  // The picture lies in a subfolder of the guide's own folder, so it is found only if relative
  // names are resolved from there and not from the current folder.
  fs::copy_file(pictures, dir.Path() / "shots" / "icon.png");
  test::WriteBytes(dir.Path() / "guide.md",
                   "# The Guide\n\n![icon](shots/icon.png)\n\nSee [more](more.md).\n");
  test::WriteBytes(dir.Path() / "more.md", "# More\n");

  window.ShowGuide(dir.Path() / "guide.md", QStringLiteral("Guide"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Guide");
  QTextBrowser& browser = Browser();
  EXPECT_TRUE(browser.toPlainText().startsWith("The Guide")) << browser.toPlainText().toStdString();
  EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl("shots/icon.png")).isNull());
  EXPECT_FALSE(browser.openExternalLinks()) << "the guide works offline, without a browser";

  // Setting a relative source stands in for a click on the link.
  browser.setSource(QUrl("more.md"));
  EXPECT_EQ(browser.toPlainText(), "More");
  // Going back works only if ShowGuide opened the guide as a source in the browser's history.
  browser.backward();
  EXPECT_TRUE(browser.toPlainText().startsWith("The Guide"));
}

// The contents' links lead to their sections, named as a Markdown host names headings.
TEST_F(UserGuideWindowTest, ContentsLinksLeadToTheirSections) {
  // A heading's name is its text in lower case, with the full stop dropped and hyphens for spaces:
  // "2. The second part" becomes "2-the-second-part". Letters such as "ü" are kept.
  std::string guide = "# Guide\n\n## Contents\n\n1. [Second part](#2-the-second-part)\n"
                      "2. [Übersetzer](#3-für-übersetzer)\n\n";
  // The filler pushes each heading well below the 300-pixel window, so that reaching it must move
  // the scroll bar.
  for (int i = 0; i < 80; ++i) {
    guide += "Filler paragraph " + std::to_string(i) + ".\n\n";
  }
  guide += "## 2. The second part\n\nHere.\n\n";
  for (int i = 0; i < 80; ++i) {
    guide += "More filler " + std::to_string(i) + ".\n\n";
  }
  guide += "## 3. Für Übersetzer\n\nThere.\n";
  test::WriteBytes(dir.Path() / "guide.md", guide);
  window.resize(500, 300);
  window.ShowGuide(dir.Path() / "guide.md", QStringLiteral("Guide"));
  QTextBrowser& browser = Browser();
  QScrollBar* scroll = browser.verticalScrollBar();
  ASSERT_EQ(scroll->value(), 0);

  int previous = 0;
  for (const char* link : {"#2-the-second-part", "#3-für-übersetzer"}) {
    SCOPED_TRACE(link);
    browser.setSource(QUrl(QString::fromUtf8(link)));
    QApplication::processEvents();
    // Each link must lead further down than the one before, the first further than the top. A link
    // that finds no section would leave the bar where it was.
    EXPECT_GT(scroll->value(), previous);
    previous = scroll->value();
  }
}

// Ctrl+F opens a find row; Enter finds the next place, round from the start, and says
// so when the guide holds the words nowhere; Escape closes the row, not the guide.
TEST_F(UserGuideWindowTest, CtrlFSearchesTheGuide) {
  test::WriteBytes(dir.Path() / "guide.md",
                   "# Guide\n\nThe clock is set here.\n\nThe clock again.\n");
  window.ShowGuide(dir.Path() / "guide.md", QStringLiteral("Guide"));
  QApplication::setActiveWindow(&window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* field = window.findChild<QLineEdit*>("GuideFindField");
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isVisible());

  // The key goes to the browser, as when someone is reading, so the shortcut must work without the
  // focus being elsewhere.
  QTest::keyClick(&Browser(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(field->isVisible());
  EXPECT_EQ(field->placeholderText().toStdString(), catalog.Lookup("sGuideFind"));
  QTest::keyClicks(field, "clock");
  QTest::keyClick(field, Qt::Key_Return);
  const QTextCursor first = Browser().textCursor();
  EXPECT_EQ(first.selectedText(), "clock");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_GT(Browser().textCursor().position(), first.position());
  // The guide holds "clock" twice, so the third Enter passes the end and must land on the first
  // place again.
  QTest::keyClick(field, Qt::Key_Return); // round from the start
  EXPECT_EQ(Browser().textCursor().position(), first.position());

  field->clear();
  QTest::keyClicks(field, "battery");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(window.findChild<QLabel*>("GuideFindStatus")->text().toStdString(),
            catalog.Lookup("sGuideNotFound"));
  // A failed search leaves the cursor on the earlier find, even though looking round the whole
  // guide passes its end.
  EXPECT_EQ(Browser().textCursor().position(), first.position()) << "the place is kept";

  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(field->isVisible());
  EXPECT_TRUE(window.isVisible());
}

// A picture wider than the window is shown at the window's width, never with a sideways
// scroll bar, and at its own size again once the window is wide enough.
TEST_F(UserGuideWindowTest, PicturesScaleToTheWindowsWidth) {
  QImage wide(960, 240, QImage::Format_RGB32);
  wide.fill(Qt::darkCyan);
  ASSERT_TRUE(wide.save(QString::fromStdString((dir.Path() / "wide.png").string())));
  test::WriteBytes(dir.Path() / "guide.md", "# Guide\n\n![wide](wide.png)\n\nText.\n");
  window.resize(500, 400);
  window.ShowGuide(dir.Path() / "guide.md", QStringLiteral("Guide"));
  QApplication::processEvents();

  // Walks the document's text fragments and returns the width set on the first picture. Without a
  // picture it gives -1, which fails the checks below instead of passing the upper limit
  // unnoticed.
  const auto pictureWidth = [this] {
    for (QTextBlock block = Browser().document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) {
          return it.fragment().charFormat().toImageFormat().width();
        }
      }
    }
    return -1.0;
  };
  EXPECT_GT(pictureWidth(), 100.0);
  EXPECT_LE(pictureWidth(), Browser().viewport()->width());
  // A maximum of 0 means there is nothing to scroll sideways.
  EXPECT_EQ(Browser().horizontalScrollBar()->maximum(), 0);

  window.resize(1200, 400);
  QApplication::processEvents();
  // At 1200 pixels the window has room to spare, and the picture returns to its own 960 without
  // being stretched further.
  EXPECT_EQ(pictureWidth(), 960.0);
}

} // namespace
} // namespace dz
