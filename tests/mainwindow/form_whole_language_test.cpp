// The whole interface in the chosen language, on the real main window: what is open when the
// language changes follows it (the find bar, a note in the status bar, the preferences), Qt's
// own words follow through its translations, and French and Spanish windows start in theirs.

#include "form_fixture.h"

#include "platform/code_pages.h"
#include "platform/profile_file.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <set>
#include <tuple>

namespace dz::test {
namespace {

QString WithoutAccelerator(QString text) {
  return text.remove(QLatin1Char('&'));
}

// The English words of the shipped catalog that German words differently: any of them still
// shown after the switch is a label the switch missed. The default texts are the collection's
// contents, not labels, and stay as they were made.
std::set<QString> EnglishOnlyWords() {
  const std::optional<ProfileData> data = ReadProfileFile(BinDir() / "DIZAZUZ.MSG");
  std::set<QString> words;
  if (!data) {
    return words;
  }
  for (const auto& [key, english] : data->SectionEntries("English")) {
    const std::string german = data->ReadString("German", key).value_or("");
    if (english != german && english.size() > 2 && !key.starts_with("sMsgString")) {
      words.insert(WithoutAccelerator(QString::fromStdString(Cp1252ToUtf8(english))));
    }
  }
  return words;
}

// Every name and description that assistive tools read in `object` and below.
void CollectWords(QAccessibleInterface* object, QStringList& words, int depth = 0) {
  if (object == nullptr || depth > 40) {
    return;
  }
  if (object->state().invisible) {
    return;
  }
  for (const auto kind : {QAccessible::Name, QAccessible::Description}) {
    const QString text = WithoutAccelerator(object->text(kind)).trimmed();
    if (!text.isEmpty()) {
      words << text;
    }
  }
  if (object->role() == QAccessible::Table) {
    return; // the cells are the texts themselves
  }
  for (int i = 0; i < object->childCount(); ++i) {
    CollectWords(object->child(i), words, depth + 1);
  }
}

QStringList AllWords(QWidget& window) {
  QStringList words;
  CollectWords(QAccessible::queryAccessibleInterface(&window), words);
  return words;
}

QStringList EnglishLeft(QWidget& window) {
  static const std::set<QString> english = EnglishOnlyWords();
  const QStringList words = AllWords(window);
  QStringList left;
  for (const QString& word : words) {
    if (english.count(word) != 0) {
      left << word;
    }
  }
  return left;
}

class FormWholeLanguageTest : public FormFixture {
protected:
  void StartIn(const std::string& language) {
    WriteSettings("\"Language\"=\"" + language + "\"\n");
    Start();
    form->SetShellWindows(new TAboutBox(form.get()), new TOptionsForm(catalog, ui, form.get()));
    ShowActive();
  }

  // Opens the preferences through the Edit menu and runs `inside` while it is up.
  void WithPreferences(const std::function<void(TOptionsForm&)>& inside) {
    ModalDriver driver([&] {
      auto* dialog = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return false;
      }
      inside(*dialog);
      return true;
    });
    Action("Options1").trigger();
    ASSERT_TRUE(driver.Finished());
  }

  QAction& Action(const char* name) const { return *form->findChild<QAction*>(name); }
  QString Shortcut(const char* name) const {
    return Action(name).shortcut().toString(QKeySequence::NativeText);
  }
};

TEST_F(FormWholeLanguageTest, SwitchingToGermanLeavesNoEnglishInWhatIsOpen) {
  StartIn("English");
  Action("EditReplace").trigger();
  auto* needle = form->findChild<QLineEdit*>("EditFindText");
  ASSERT_TRUE(needle->isVisible());
  QTest::keyClicks(QApplication::focusWidget(), "nowhere in the texts");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  const QString note =
      QString::fromStdString(catalog.LookupFormat("sFindNotFound", {"nowhere in the texts"}));
  ASSERT_TRUE(AllWords(*form).contains(note)) << "the note the switch must not leave in English";
  EXPECT_EQ(Shortcut("FileSave1"), "Ctrl+S");

  WithPreferences([](TOptionsForm& dialog) {
    auto* languages = dialog.findChild<QComboBox*>("CBLanguage");
    languages->setCurrentIndex(languages->findData(QStringLiteral("German")));
    dialog.findChild<QPushButton*>("ButtonOk")->click();
  });
  QCoreApplication::sendPostedEvents(); // Qt tells the windows through posted events
  ASSERT_EQ(catalog.Language(), "German");

  EXPECT_TRUE(needle->isVisible()) << "the bar stays open through the switch";
  EXPECT_EQ(EnglishLeft(*form), QStringList{});
  EXPECT_FALSE(AllWords(*form).contains(note));
  EXPECT_EQ(Shortcut("FileSave1"), "Strg+S");
  EXPECT_EQ(Shortcut("EditReplace"), "Strg+H");

  QStringList inPreferences{"not walked"};
  WithPreferences([&inPreferences](TOptionsForm& dialog) {
    inPreferences = EnglishLeft(dialog);
    dialog.findChild<QPushButton*>("ButtonCancel")->click();
  });
  EXPECT_EQ(inPreferences, QStringList{});
}

TEST_F(FormWholeLanguageTest, PreferencesOpenWhileTheLanguageChangesFollowIt) {
  StartIn("English");
  QString title;
  QString portGroup;
  WithPreferences([&](TOptionsForm& dialog) {
    // What another window's switch does: the catalog and Qt's words change under it.
    catalog.Open("German", catalog.FileName());
    form->ApplyInterfaceTexts();
    QCoreApplication::sendPostedEvents();
    title = dialog.windowTitle();
    portGroup = dialog.findChild<QWidget*>("NetworkPorts")->accessibleName();
    dialog.findChild<QPushButton*>("ButtonCancel")->click();
  });
  EXPECT_EQ(title.toStdString(), catalog.Lookup("sOptionsForm"));
  EXPECT_EQ(portGroup.toStdString(), catalog.Lookup("sNetworkPorts"));
}

TEST_F(FormWholeLanguageTest, TheWindowStartsInFrenchAndInSpanish) {
  for (const auto& [language, file, replace, shortcut] :
       {std::tuple{"French", "&Fichier", "R&emplacer...", "Ctrl+S"},
        std::tuple{"Spanish", "&Archivo", "&Reemplazar...", "Control+S"}}) {
    StartIn(language);
    ASSERT_EQ(catalog.Language(), language);
    EXPECT_EQ(form->findChild<QMenu*>("File1")->title(), QString::fromUtf8(file));
    EXPECT_EQ(Action("EditReplace").text(), QString::fromUtf8(replace));
    EXPECT_EQ(Shortcut("FileSave1"), QString::fromUtf8(shortcut));
    EXPECT_TRUE(ui.infos.empty());
    form.reset();
  }
}

// A label worded before the catalog was read shows its key: as the program does, the window
// is made before its start reads the catalog, and every language it starts in words every
// label it shows.
TEST_F(FormWholeLanguageTest, NoLabelShowsACatalogKeyInAnyLanguage) {
  const QRegularExpression key(QStringLiteral("^s[A-Z][A-Za-z0-9]+$"));
  for (const char* language : {"English", "German", "French", "Spanish"}) {
    catalog = NationalStringList{};
    StartIn(language);
    ASSERT_EQ(catalog.Language(), language);
    QStringList keys;
    for (const QString& word : AllWords(*form)) {
      if (key.match(word).hasMatch()) {
        keys << word;
      }
    }
    for (const QLabel* label : form->findChildren<QLabel*>()) {
      if (label->isVisible() && key.match(label->text()).hasMatch()) {
        keys << label->text();
      }
    }
    EXPECT_TRUE(keys.isEmpty()) << language << ": " << keys.join(", ").toStdString();
    form.reset();
  }
}

} // namespace
} // namespace dz::test
