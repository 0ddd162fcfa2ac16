/*
 * Checks that the splash window shows its picture and name, and that it gives way to another
 * window.
 */
#include "widgets/splash_window.h"

#include "support/qt_test_app.h"
#include "widgets/picture_check.h"

#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(SplashWindowTest, ShowsThePictureAndTheName) {
  test::QtApp();
  TSplashForm splash;
  splash.ShowAndPaint();
  EXPECT_TRUE(splash.isVisible());
  EXPECT_EQ(splash.size(), QSize(202, 191));
  EXPECT_TRUE(test::ShowsAPicture(*splash.findChild<QLabel*>("ProgramIcon")));
  EXPECT_EQ(splash.findChild<QLabel*>("Label1")->text(), "DIZAZUZ");
}

TEST(SplashWindowTest, GetsOutOfTheWayOfAWindowShownDuringStart) {
  test::QtApp();
  TSplashForm splash;
  splash.ShowAndPaint();
  QLabel child{&splash}; // its own pieces do not count
  child.show();
  EXPECT_TRUE(splash.isVisible());

  // Nothing here tells the splash to hide; showing another top-level window has to be enough,
  // while the child label above was not.
  QDialog message;
  message.show();
  EXPECT_FALSE(splash.isVisible());
}

} // namespace
} // namespace dz
