// Help > User Guide on the real main window: F1 opens the guide of the build folder in a
// window of the program's own, with every picture it shows found beside it.

#include "form_fixture.h"

#include "widgets/user_guide_window.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace dz::test {
namespace {

// The pictures the shown document refers to.
QStringList ImagesOf(const QTextDocument& document) {
  QStringList images;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (format.isImageFormat()) {
        images << format.toImageFormat().name();
      }
    }
  }
  return images;
}

class UserGuideTest : public FormFixture {
protected:
  void StartIn(const std::string& language) {
    WriteSettings("\"Language\"=\"" + language + "\"\n");
    Start();
    ShowActive();
  }

  UserGuideWindow* Guide() {
    return dynamic_cast<UserGuideWindow*>(form->findChild<QDialog*>("UserGuideWindow"));
  }
  void PressF1() {
    QWidget* target =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, Qt::Key_F1);
  }
};

TEST_F(UserGuideTest, F1OpensTheGuideWithItsPicturesInAWindowOfItsOwn) {
  StartIn("English");
  EXPECT_EQ(Guide(), nullptr) << "made on first use";
  PressF1();
  UserGuideWindow* guide = Guide();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->isVisible());
  EXPECT_FALSE(guide->isModal()) << "the guide stays open beside the work";
  EXPECT_EQ(guide->windowTitle().toStdString(), catalog.Lookup("sUserGuideCaption"));

  auto& browser = const_cast<QTextBrowser&>(guide->Browser());
  EXPECT_EQ(std::filesystem::path(browser.source().toLocalFile().toStdString()),
            BinDir().parent_path() / "docs" / "user-guide.md");
  EXPECT_TRUE(browser.toPlainText().startsWith("DIZAZUZ User Guide"))
      << browser.toPlainText().left(80).toStdString();
  const QStringList images = ImagesOf(*browser.document());
  EXPECT_FALSE(images.isEmpty());
  for (const QString& image : images) {
    EXPECT_FALSE(browser.loadResource(QTextDocument::ImageResource, QUrl(image)).isNull())
        << image.toStdString();
  }

  // Opened again from the menu: still the one window.
  form->findChild<QAction*>("HelpUserGuide1")->trigger();
  EXPECT_EQ(form->findChildren<QDialog*>("UserGuideWindow").size(), 1);
  EXPECT_TRUE(ui.infos.empty());
}

// The German interface opens the German guide, its umlauts read as UTF-8.
TEST_F(UserGuideTest, TheGermanInterfaceOpensTheGermanGuide) {
  StartIn("German");
  ASSERT_EQ(catalog.Language(), "German");
  PressF1();
  UserGuideWindow* guide = Guide();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->windowTitle().toStdString(), catalog.Lookup("sUserGuideCaption"));
  const QTextBrowser& browser = guide->Browser();
  EXPECT_EQ(std::filesystem::path(browser.source().toLocalFile().toStdString()),
            BinDir().parent_path() / "docs" / "user-guide.de.md");
  EXPECT_TRUE(browser.toPlainText().startsWith(QStringLiteral("DIZAZUZ Benutzerhandbuch")));
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Übersetzer")));
  EXPECT_FALSE(guide->findChild<QLabel*>("GuideNotice")->isVisible());
  // Its table of the time/date buttons names them by the letters the German buttons show.
  const std::string markdown = ReadFile(BinDir().parent_path() / "docs" / "user-guide.de.md");
  for (const auto& [key, tens] :
       {std::pair{"sYear", 9}, std::pair{"sMonth", 7}, std::pair{"sDay", 5}, std::pair{"sHour", 3},
        std::pair{"sMin", 1}}) {
    for (const int code : {tens, tens - 1}) {
      const std::string row = "| " + catalog.Lookup(key) + " | " + std::to_string(code) + " |";
      EXPECT_NE(markdown.find(row), std::string::npos) << row;
    }
  }
}

// French and Spanish have no guide of their own yet: the English one, with one line saying so
// in the interface's language.
TEST_F(UserGuideTest, FrenchAndSpanishShowTheEnglishGuideAndSaySo) {
  for (const auto& [language, notice] :
       {std::pair{"French", "Ce guide n'est pas encore traduit en français"},
        std::pair{"Spanish", "Esta guía aún no está traducida al español"}}) {
    StartIn(language);
    ASSERT_EQ(catalog.Language(), language);
    PressF1();
    UserGuideWindow* guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(std::filesystem::path(guide->Browser().source().toLocalFile().toStdString()),
              BinDir().parent_path() / "docs" / "user-guide.md");
    const auto* line = guide->findChild<QLabel*>("GuideNotice");
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().startsWith(QString::fromUtf8(notice))) << line->text().toStdString();
    form.reset();
  }
}

} // namespace
} // namespace dz::test
