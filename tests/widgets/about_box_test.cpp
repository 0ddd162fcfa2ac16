/*
 * Checks the about box's words, taken from small catalogs written for each test, and the placing
 * of its picture. One test goes through Execute as a user would, another calls Fill directly to
 * read the text without a modal dialog.
 */
#include "widgets/about_box.h"

#include "language/national_strings.h"
#include "support/qt_test_app.h"
#include "support/test_paths.h"
#include "widgets/picture_check.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace dz {
namespace {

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
    // Execute does not return until the dialog closes, so the click is queued beforehand and runs
    // once its event loop turns.
    QTimer::singleShot(0, &box, [&box] { box.findChild<QPushButton*>("OKButton")->click(); });
    box.Execute(catalog);
  }
  const QString text = box.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
  const QStringList parts = text.split("\n\n");
  // Exactly three parts after two openings: text added to the old instead of replacing it would
  // give more.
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
  // This catalog has no product description, so the key itself appears. The version text asks for
  // a number where a string is supplied, and is shown unformatted.
  EXPECT_TRUE(text.startsWith("DIZAZUZ sProductNameDescription\n\nVersion %d\n\n"))
      << text.toStdString();
}

TEST(AboutBoxTest, ThePictureIsTheProgramsIconWithTheTextBesideIt) {
  test::QtApp();
  TAboutBox box;
  const auto* picture = box.findChild<QLabel*>("ProgramIcon");
  const auto* memo = box.findChild<QPlainTextEdit*>("Memo1");
  EXPECT_TRUE(test::ShowsAPicture(*picture));
  EXPECT_EQ(picture->size(), QSize(150, 127));
  EXPECT_EQ(memo->x(), picture->x() + picture->width() + 15);
}

} // namespace
} // namespace dz
