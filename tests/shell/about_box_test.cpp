/*
 * Shows the about box and the splash window and reads the result back from their child widgets,
 * which are found by object name. The text tests write a small message file to a temporary folder
 * and open it as the catalog, so the expected words are known to the letter. One of them runs the
 * box through Execute, the other only fills it; the picture test needs no catalog.
 */
#include "shell/about_box.h"

#include "language/national_strings.h"
#include "shell/splash_window.h"
#include "support/qt_test_app.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace dz {
namespace {

// Whether the label shows a picture with something drawn in it: the icon is a resource
// of a static library, which the linker drops when nothing refers to it.
bool ShowsAPicture(const QLabel* label) {
  const QPixmap pixmap = label->pixmap();
  if (pixmap.isNull()) {
    return false;
  }
  const QImage image = pixmap.toImage();
  // A pixmap can have the right size and still be wholly transparent, so one pixel with an alpha
  // above 0 is what counts.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) {
        return true;
      }
    }
  }
  return false;
}

TEST(AboutBoxTest, OpenedTwiceShowsEachPartOnce) {
  test::QtApp();
  test::TempDir dir;
  std::ofstream{dir.Path() / "DIZAZUZ.MSG"}
      << "[English]\nsAvailable=Yes\nsProductNameDescription=Textdisplay Editor\n"
         "sVersion=Version %s\nsOk=Close\nsAboutCaption=About DIZAZUZ\n";
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", dir.Path() / "DIZAZUZ.MSG"), CatalogStatus::Ok);

  TAboutBox box;
  for (int opening = 0; opening < 2; ++opening) {
    // Execute does not return until the box is closed, so the click is queued first and comes once
    // the box runs its event loop.
    QTimer::singleShot(0, &box, [&box] { box.findChild<QPushButton*>("OKButton")->click(); });
    box.Execute(catalog);
  }
  const QString text = box.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
  // An empty line parts the sections. Had the second opening added to the first one's text, there
  // would be more than three.
  const QStringList parts = text.split("\n\n");
  ASSERT_EQ(parts.size(), 3) << text.toStdString();
  EXPECT_EQ(parts[0], "DIZAZUZ Textdisplay Editor");
  EXPECT_EQ(parts[1], "Version 1.00");
  EXPECT_FALSE(parts[2].isEmpty());
  EXPECT_EQ(box.windowTitle(), "About DIZAZUZ");
  EXPECT_EQ(box.findChild<QPushButton*>("OKButton")->text(), "Close");
}

TEST(AboutBoxTest, AVersionTextThatIsNoFormatIsShownAsItStands) {
  test::QtApp();
  test::TempDir dir;
  std::ofstream{dir.Path() / "DIZAZUZ.MSG"} << "[English]\nsAvailable=Yes\nsVersion=Version %d\n";
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", dir.Path() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  TAboutBox box;
  box.Fill(catalog);
  const QString text = box.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
  // This catalog has no sProductNameDescription, so the key itself stands in the text; %d does not
  // take the version and stays.
  EXPECT_TRUE(text.startsWith("DIZAZUZ sProductNameDescription\n\nVersion %d\n\n")) << text.toStdString();
}

TEST(AboutBoxTest, AboutBoxAndSplashShowTheProgramsPicture) {
  test::QtApp();
  TAboutBox box;
  const auto* picture = box.findChild<QLabel*>("ProgramIcon");
  const auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
  EXPECT_TRUE(ShowsAPicture(picture));
  EXPECT_EQ(picture->size(), QSize(150, 127));
  // The memo begins 15 pixels to the right of the picture's edge, at the picture's x + 150 + 15.
  EXPECT_EQ(memo->x(), picture->x() + picture->width() + 15);

  TSplashForm splash;
  splash.ShowAndPaint();
  EXPECT_TRUE(splash.isVisible());
  EXPECT_TRUE(ShowsAPicture(splash.findChild<QLabel*>("ProgramIcon")));
  EXPECT_EQ(splash.findChild<QLabel*>("Label1")->text(), "DIZAZUZ");
}

} // namespace
} // namespace dz
