// The main window's language: the interface texts at start and after a change in the
// preferences dialog, the dialog answered both ways, and the About box.

#include "form_fixture.h"

#include "language/national_strings.h"
#include "mainwindow/interface_texts.h"
#include "platform/settings_store.h"
#include "shell/qt_ui_services.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <vector>

namespace dz::test {
namespace {

// Each test starts with an English window whose About box and preferences dialog are already
// handed over. Message boxes go to the scripted `ui`, so the button captions the window sends out
// are caught in a separate `m_qtUi`, where a test can read them back.
class FormLanguageTest : public FormFixture {
protected:
  void SetUp() override {
    Start();
    // Both dialogs get the form as their Qt parent, which deletes them with it; the test never
    // deletes them.
    m_about = new TAboutBox(form.get());
    form->SetShellWindows(m_about, new TOptionsForm(catalog, ui, form.get()));
    form->SetButtonCaptionSink([this](DialogButton button, std::string_view caption) {
      m_qtUi.SetButtonCaption(button, caption);
    });
  }

  // Opens the preferences through the Edit menu's item and answers the dialog.
  void Preferences(const char* language, bool autoLoad, const char* button) {
    // The driver must exist before the action is triggered, because the dialog is answered while
    // it is still open. Until the preferences are the active modal widget the step returns false
    // and touches nothing. The dialog is found by its type, so this works for one handed in ready
    // as well as for one from a maker.
    ModalDriver driver([&] {
      auto* dialog = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return false;
      }
      // The list shows each language under its own name; the section name is its data.
      auto* languages = dialog->findChild<QComboBox*>("CBLanguage");
      // findData gives -1 for a language the list lacks, which would clear the selection instead
      // of choosing one.
      languages->setCurrentIndex(languages->findData(QString::fromLatin1(language)));
      dialog->findChild<QCheckBox*>("ChkBoxAutoLoadLastUsedFile")->setChecked(autoLoad);
      dialog->findChild<QPushButton*>(button)->click();
      return true;
    });
    form->findChild<QAction*>("Options1")->trigger();
    ASSERT_TRUE(driver.Finished());
  }

  // Looks the key up in the catalog at the moment of the call, so after a switch the expected
  // texts are the new language's.
  QString Text(const char* key) const { return QString::fromStdString(catalog.Lookup(key)); }
  QString MenuTitle(const char* name) const { return form->findChild<QMenu*>(name)->title(); }
  // The name must belong to an action of the window, since the result is dereferenced unchecked.
  QAction& Action(const char* name) const { return *form->findChild<QAction*>(name); }

  TAboutBox* m_about = nullptr;
  QtUiServices m_qtUi;
};

TEST_F(FormLanguageTest, SwitchingToGermanChangesTheWholeWindowAndIsStored) {
  EXPECT_EQ(MenuTitle("File1"), "&File");
  Preferences("German", true, "ButtonOk");

  EXPECT_EQ(catalog.Language(), "German");
  EXPECT_EQ(MenuTitle("File1"), "&Datei");
  EXPECT_EQ(Action("FileNew1").text(), "&Neu");
  // A lookup of a key the language lacks gives the key itself. Without this check, the comparisons
  // below could pass with the bare key on both sides.
  for (const char* key : {"sEdit", "sHelp", "sReopen"}) {
    EXPECT_NE(Text(key), QString::fromLatin1(key)) << "German lacks " << key;
  }
  EXPECT_EQ(MenuTitle("Edit1"), Text("sEdit"));
  EXPECT_EQ(MenuTitle("Reopen1"), Text("sReopen"));
  EXPECT_EQ(Action("FileOpen1").toolTip(), Text("sFileOpenHint"));
  EXPECT_EQ(Action("Options1").text(), Text("sPreferences"));
  EXPECT_EQ(Action("BrowseCopy").text(), Action("EditCopy1").text());
  EXPECT_EQ(form->findChild<QWidget*>("spdVariableB")->toolTip(),
            Text("sShift") + "+" + Text("sCtrl") + "+B");
  // Shows that the tooltip above was really translated: with "Ctrl" in both languages it would
  // match even if left in English.
  EXPECT_NE(Text("sCtrl"), "Ctrl");
  // What assistive tools read out follows the language too.
  EXPECT_EQ(form->findChild<QWidget*>("spdVariable7")->accessibleName(), "Variable Ziffer 7");
  EXPECT_EQ(form->findChild<QWidget*>("Memo1")->accessibleName(), Text("sAccEditBox"));
  EXPECT_TRUE(form->windowTitle().contains(Text("sMainCaption"))) << Caption();
  // The buttons of every later message box, the save question's among them.
  EXPECT_EQ(m_qtUi.ButtonCaption(DialogButton::Yes), "Ja");
  EXPECT_EQ(m_qtUi.ButtonCaption(DialogButton::Cancel), "Abbrechen");

  // A second store object on the same file sees what was written to disk, not what the window
  // holds in memory.
  TnRegistry store(SettingsFile());
  EXPECT_EQ(store.ReadString("Language"), "German");
  EXPECT_EQ(store.ReadInteger("AutoLoadLastUsedFile"), 1);
  EXPECT_TRUE(form->AutoLoadLastUsedFile());

  // The way back, in the same running window, shows that texts and button captions are replaced
  // again and not only once.
  Preferences("English", true, "ButtonOk");
  EXPECT_EQ(MenuTitle("File1"), "&File");
  EXPECT_EQ(m_qtUi.ButtonCaption(DialogButton::Yes), "Yes");
}

TEST_F(FormLanguageTest, EveryBoundControlIsInTheWindow) {
  EXPECT_EQ(MissingInterfaceTargets(*form), std::vector<std::string>{});
  EXPECT_EQ(form->findChild<QWidget*>("spdVariableB")->toolTip(), "Shift+Ctrl+B");
  EXPECT_EQ(form->findChild<QWidget*>("spdTimerVar3")->toolTip(), "Ctrl+3");
}

TEST_F(FormLanguageTest, LongerCheckBoxCaptionsWidenTheWindowByAsMuch) {
  form->show();
  const auto withAlarmCaption = [this](const std::string& caption) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the catalog opens it. Each call overwrites the previous file.
    std::ofstream{dir.Path() / "DIZAZUZ.MSG"}
        << "[English]\nsAvailable=Yes\nsMsgAcousticAlarm=" << caption << "\n";
    EXPECT_EQ(catalog.Open("English", dir.Path() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
    form->ApplyInterfaceTexts();
    const auto* alarm = form->findChild<QCheckBox*>("ChkBoxAcousticAlarm");
    return std::pair{form->width(), alarm->sizeHint().width()};
  };
  // Long enough that the check boxes are the widest part of the text page.
  const auto [width1, alarm1] =
      withAlarmCaption("An acoustic alarm with a caption much longer than any digit row");
  const int gridWidth = form->findChild<QWidget*>("BrowseGrid")->width();
  const auto [width2, alarm2] = withAlarmCaption(
      "An acoustic alarm with a caption much longer than any digit row, and then some");
  // Without this, two equal captions would pass the next check as 0 == 0. If the caption's hint
  // grows from 400 to 460 pixels, the window must grow by exactly 60.
  ASSERT_GT(alarm2, alarm1);
  EXPECT_EQ(width2 - width1, alarm2 - alarm1);
  EXPECT_EQ(form->findChild<QWidget*>("BrowseGrid")->width(), gridWidth)
      << "the list keeps its width";
}

TEST_F(FormLanguageTest, OkWithOnlyTheTickChangedStoresBothSettings) {
  // The window already speaks English, so only the tick differs from the current settings.
  Preferences("English", true, "ButtonOk");
  TnRegistry store(SettingsFile());
  EXPECT_EQ(store.ReadInteger("AutoLoadLastUsedFile"), 1);
  EXPECT_EQ(store.ReadString("Language"), "English");
}

TEST_F(FormLanguageTest, CancelKeepsTheLanguageAndWritesNothing) {
  // Taken after the window has started, so anything start-up writes is already in it, and compared
  // as a whole, so a change to any value shows.
  const std::string before = ReadFile(SettingsFile());
  Preferences("German", true, "ButtonCancel");
  EXPECT_EQ(MenuTitle("File1"), "&File");
  EXPECT_EQ(form->Language(), "English");
  EXPECT_FALSE(form->AutoLoadLastUsedFile());
  EXPECT_EQ(ReadFile(SettingsFile()), before);
}

TEST_F(FormLanguageTest, TheAboutBoxOpenedTwiceShowsItsPartsOnce) {
  // The second opening matters: text added to the box instead of replacing the old would then
  // appear twice.
  for (int opening = 0; opening < 2; ++opening) {
    ModalDriver driver([this] {
      if (QApplication::activeModalWidget() != m_about) {
        return false;
      }
      m_about->findChild<QPushButton*>("OKButton")->click();
      return true;
    });
    Action("HelpAbout1").trigger();
    ASSERT_TRUE(driver.Finished());
  }
  const QString text = m_about->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
  EXPECT_EQ(text.count("DIZAZUZ "), 1) << text.toStdString();
  // Three parts have two blank lines between them; a second filling would raise the count.
  EXPECT_EQ(text.split("\n\n").size(), 3) << text.toStdString();
  EXPECT_EQ(m_about->windowTitle(), Text("sAboutCaption"));
}

// The program hands in makers: the About box and the preferences dialog exist only once
// their commands open them, and each is made once however often it opens.
TEST_F(FormLanguageTest, WindowsFromMakersAreMadeOnFirstOpeningAndKept) {
  int aboutMade = 0;
  int optionsMade = 0;
  std::vector<TAboutBox*> made;
  // Takes the place of the two windows handed over in SetUp.
  form->SetShellWindows(
      [&] {
        ++aboutMade;
        made.push_back(new TAboutBox(form.get()));
        return made.back();
      },
      [&] {
        ++optionsMade;
        return new TOptionsForm(catalog, ui, form.get());
      });
  EXPECT_EQ(aboutMade, 0);
  for (int opening = 0; opening < 2; ++opening) {
    ModalDriver driver([&made] {
      // The list stays empty until the maker has run, and front() may not be called before that.
      // On the second opening the same first box must come up again.
      if (made.empty() || QApplication::activeModalWidget() != made.front()) {
        return false;
      }
      made.front()->findChild<QPushButton*>("OKButton")->click();
      return true;
    });
    Action("HelpAbout1").trigger();
    ASSERT_TRUE(driver.Finished());
  }
  EXPECT_EQ(aboutMade, 1);
  EXPECT_EQ(optionsMade, 0);
  // Cancelling leaves the language alone; these two openings only count how often the maker runs.
  Preferences("German", false, "ButtonCancel");
  Preferences("English", false, "ButtonCancel");
  EXPECT_EQ(optionsMade, 1);
}

} // namespace
} // namespace dz::test
