// Qt's own words in the interface language, from the shipped catalog's languages: a file
// dialog's buttons and the key names of shortcuts, and back to English.

#include "widgets/qt_translations.h"

#include "language/national_strings.h"
#include "support/qt_test_app.h"
#include "support/test_paths.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dz {
namespace {

// The file dialog's Cancel as Qt's own dialog (not a desktop's) words it.
QString FileDialogCancel() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const auto* buttons = dialog.findChild<QDialogButtonBox*>();
  return buttons == nullptr ? QString() : buttons->button(QDialogButtonBox::Cancel)->text();
}

class QtTranslationsTest : public ::testing::Test {
protected:
  void SetUp() override { test::QtApp(); }
  void TearDown() override { Follow("English"); }

  bool Follow(const char* language) {
    EXPECT_EQ(m_catalog.Open(language, test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
    return FollowInterfaceLanguage(m_catalog);
  }

  NationalStringList m_catalog;
};

TEST_F(QtTranslationsTest, FileDialogsAndKeyNamesFollowTheInterfaceLanguage) {
  const QKeySequence save(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  struct Case {
    const char* language;
    const char* cancel;
  };
  for (const Case& c :
       {Case{"German", "Abbrechen"}, Case{"French", "Annuler"}, Case{"Spanish", "Cancelar"}}) {
    ASSERT_TRUE(Follow(c.language)) << c.language << ": Qt's translation is missing";
    EXPECT_EQ(FileDialogCancel(), QString::fromUtf8(c.cancel)) << c.language;
  }
  ASSERT_TRUE(Follow("German"));
  EXPECT_EQ(save.toString(QKeySequence::NativeText), "Strg+Umschalt+S");

  Follow("English");
  EXPECT_EQ(FileDialogCancel(), "Cancel");
  EXPECT_EQ(save.toString(QKeySequence::NativeText), "Ctrl+Shift+S");
}

TEST_F(QtTranslationsTest, TheCatalogsKeyWordsMatchQtsInEveryLanguage) {
  const QKeySequence save(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  for (const char* language : {"English", "German", "French", "Spanish"}) {
    Follow(language);
    EXPECT_EQ(m_catalog.Lookup("sCtrl") + "+" + m_catalog.Lookup("sShift") + "+S",
              save.toString(QKeySequence::NativeText).toStdString())
        << language;
  }
}

} // namespace
} // namespace dz
