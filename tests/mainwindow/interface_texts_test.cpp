/*
 * Builds a bare main window whose controls carry the object names the text bindings look for,
 * fills it from a small two-language catalog written to a temporary directory, and checks what
 * each control then shows. Tests call Apply, which opens the catalog in one language and runs the
 * bindings over the window, then read widgets back by object name. Texts that belong to no widget,
 * such as dialog button captions and the file filter, are read from the returned struct. The width
 * test needs no catalog: it sets check box captions itself and relies on the geometry given in the
 * window's constructor.
 */
#include "mainwindow/interface_texts.h"

#include "language/national_strings.h"
#include "support/qt_test_app.h"
#include "support/test_paths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace dz {
namespace {

// Widgets held as members need the application before they are built.
struct WithApplication {
  WithApplication() { test::QtApp(); }
};

// The object name is the key by which findChild reaches the widget later. A non-null parent owns
// the result; with a null parent the caller must hand it to an owner, as the tab pages are handed
// to addTab.
template <typename T> T* Make(QWidget* parent, const QString& name) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

// A stand-in with every bound control, of the kinds a main window holds them as.
class BoundWindow : public QMainWindow {
public:
  BoundWindow() {
    auto* file = Make<QMenu>(menuBar(), "File1");
    menuBar()->addMenu(file);
    file->addMenu(Make<QMenu>(file, "Reopen1"));
    menuBar()->addMenu(Make<QMenu>(menuBar(), "Edit1"));
    menuBar()->addMenu(Make<QMenu>(menuBar(), "Help1"));
    for (const char* name : {"FileNew1",
                             "FileOpen1",
                             "FileSave1",
                             "FileSaveAs1",
                             "FileExit1",
                             "EditCut1",
                             "EditCopy1",
                             "EditPaste1",
                             "BrowseCut",
                             "BrowseCopy",
                             "BrowsePaste",
                             "actDetectDisplayType",
                             "HelpAbout1",
                             "HelpUserGuide1",
                             "Options1",
                             "FileReadFromTextdisplay",
                             "FileSaveToTextdisplay",
                             "FileImport1",
                             "FileExport1",
                             "FilePrint1",
                             "FilePrintPreview1",
                             "FileExportPdf1",
                             "FilePrintEmptyTexts",
                             "FileCompareWithTextdisplay",
                             "FileSaveToManyTextdisplays",
                             "FileCompareWithManyTextdisplays",
                             "EditFind",
                             "EditFindNext",
                             "EditFindPrevious",
                             "EditReplace",
                             "EditGoToText",
                             "HelpKeyboardShortcuts1",
                             "HelpCheckConnection1",
                             "DisplaySetClock1"}) {
      new QAction(this);
      // The new action is the window's last direct child at this point, so it is also the last one
      // findChildren returns. Adding another child that holds actions between these two lines
      // would name the wrong object.
      findChildren<QAction*>().back()->setObjectName(name);
    }
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Make<QComboBox>(central, "CBProductType");
    Make<QComboBox>(central, "CBComPort");
    grid = Make<QTableView>(central, "BrowseGrid");
    // No rows are needed, since only the three column headers are read. The grid is the model's
    // parent because setModel does not take ownership.
    grid->setModel(new QStandardItemModel(0, 3, grid));
    // The width of 300 is a term in the sum the width test expects, as are the positions and sizes
    // of the check boxes and the time group below.
    grid->setGeometry(0, 0, 300, 400);
    tabs = Make<QTabWidget>(central, "PageControl1");
    auto* textPage = Make<QWidget>(nullptr, "TabText");
    auto* propertiesPage = Make<QWidget>(nullptr, "TabProperties");
    // The placeholder caption differs from every expected one, so a tab the bindings skip is
    // noticed.
    tabs->addTab(textPage, "built-in");
    tabs->addTab(propertiesPage, "built-in");
    alarm = Make<QCheckBox>(textPage, "ChkBoxAcousticAlarm");
    alarm->setGeometry(150, 100, 100, 20);
    Make<QCheckBox>(textPage, "ChkBoxPrint")->setGeometry(150, 130, 100, 20);
    auto* variable = Make<QGroupBox>(textPage, "GbVariableDigits");
    auto* timeDate = Make<QGroupBox>(textPage, "GbTimeDateDigits");
    timeDate->setGeometry(10, 200, 200, 80);
    // Gives sixteen variable buttons, 0 to F, but only ten pairs of timer buttons: for 2 the pair
    // is spdTimerVar2 and spdTimerVar2c, for B there is none.
    for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
      Make<QToolButton>(variable, "spdVariable" + QString(digit));
      if (digit.isDigit()) {
        Make<QToolButton>(timeDate, "spdTimerVar" + QString(digit));
        Make<QToolButton>(timeDate, "spdTimerVar" + QString(digit) + "c");
      }
    }
    for (const char* name : {"LblLightLevel", "LblAcousticFeedbackKey", "LblAcousticFeedbackText",
                             "LblTextDisplayFont", "LblRealtimeClock"}) {
      Make<QLabel>(propertiesPage, name);
    }
    Make<QPushButton>(propertiesPage, "ButtonSetClock");
    for (const char* name :
         {"CBLightLevel", "CBAcousticFeedbackKey", "CBAcousticFeedbackText", "CBTextDisplayFont"}) {
      Make<QComboBox>(propertiesPage, name);
    }
    Make<QTextEdit>(textPage, "Memo1");
  }

  // Gives null when no child has both this name and this type, and the tests dereference the
  // result unchecked.
  template <typename T> T* Get(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }

  // Borrowed pointers: Qt's parent tree owns the widgets and deletes them with the window.
  QTableView* grid;
  QTabWidget* tabs;
  QCheckBox* alarm;
};

// Base classes are constructed before members, so the application exists by the time m_window
// builds its widgets.
class InterfaceTextsTest : public ::testing::Test, WithApplication {
protected:
  void SetUp() override {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Apply opens it. Tests depend on the gaps: English has no sFileNew or sAbort, German no
    // sFileNewHint, sTextNo or sMsgAcousticAlarm.
    std::ofstream{m_file}
        << "[English]\nsAvailable=Yes\nsFile=&File\nsFileNewHint=New file\nsCut=Cu&t\n"
           "sCutToClipBoard=Cut to clipboard\nsTextNo=No.\nsText=Text\nsAttributes=Attr\n"
           "sTabText=Text\nsShift=Shift\nsCtrl=Ctrl\nsYes=Yes\nsNoToAll=No to all\n"
           "sHour=Hour\nsMsgAcousticAlarm=Alarm\nsFileFilter=Texts|*.txt\n"
           "sFileExtention=txt\nsReopen=&Reopen\n"
           "[German]\nsAvailable=Ja\nsFile=&Datei\nsFileNew=&Neu\nsShift=Umsch\nsCtrl=Strg\n"
           "sYes=Ja\nsTabText=Text\nsCut=&Ausschneiden\n";
  }

  // May be called repeatedly in one test; each call reopens the same catalog object and binds the
  // same window again.
  InterfaceTexts Apply(const char* language) {
    EXPECT_EQ(m_catalog.Open(language, m_file), CatalogStatus::Ok);
    return ApplyInterfaceTextBindings(m_window, m_catalog);
  }

  QString Header(int column) const {
    return m_window.grid->model()->headerData(column, Qt::Horizontal).toString();
  }

  // Declaration order matters here: m_file's initializer reads m_dir, which must already be
  // constructed.
  test::TempDir m_dir;
  std::filesystem::path m_file = m_dir.Path() / "DIZAZUZ.MSG";
  NationalStringList m_catalog;
  BoundWindow m_window;
};

TEST_F(InterfaceTextsTest, TheStandInHoldsEveryBoundControl) {
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // names that were not found.
  EXPECT_EQ(MissingInterfaceTargets(m_window), std::vector<std::string>{});
}

TEST_F(InterfaceTextsTest, CaptionsAndHintsComeFromTheCatalogAndMissingKeysShowThemselves) {
  const InterfaceTexts texts = Apply("English");
  EXPECT_EQ(m_window.Get<QMenu>("File1")->title(), "&File");
  EXPECT_EQ(m_window.Get<QMenu>("Reopen1")->title(), "&Reopen");
  EXPECT_EQ(m_window.Get<QAction>("FileNew1")->text(), "sFileNew");
  EXPECT_EQ(m_window.Get<QAction>("FileNew1")->toolTip(), "New file");
  EXPECT_EQ(m_window.Get<QAction>("BrowseCut")->text(), "Cu&t");
  EXPECT_EQ(m_window.Get<QAction>("BrowseCut")->toolTip(), "Cut to clipboard");
  EXPECT_EQ(m_window.Get<QCheckBox>("ChkBoxAcousticAlarm")->text(), "Alarm");
  EXPECT_EQ(m_window.Get<QGroupBox>("GbTimeDateDigits")->title(), "sTimeDateDigits");
  EXPECT_EQ(m_window.Get<QLabel>("LblRealtimeClock")->text(), "sLblRealTimeClock");
  EXPECT_EQ(m_window.Get<QComboBox>("CBComPort")->toolTip(), "sCommPort");
  EXPECT_EQ(m_window.tabs->tabText(0), "Text");
  EXPECT_EQ(m_window.tabs->tabText(1), "sTabProperties");
  EXPECT_EQ(Header(0), "No.");
  EXPECT_EQ(Header(2), "Attr");
  EXPECT_EQ(m_window.Get<QToolButton>("spdTimerVar2c")->text(), "Hour");
  EXPECT_EQ(m_window.Get<QToolButton>("spdTimerVar2")->text(), "")
      << "the lower row keeps its built-in digit";

  EXPECT_EQ(texts.buttonCaptions[static_cast<std::size_t>(DialogButton::Yes)], "Yes");
  EXPECT_EQ(texts.buttonCaptions[static_cast<std::size_t>(DialogButton::NoToAll)], "No to all");
  EXPECT_EQ(texts.buttonCaptions[static_cast<std::size_t>(DialogButton::Abort)], "sAbort");
  EXPECT_EQ(texts.fileFilter, "Texts|*.txt");
  EXPECT_EQ(texts.fileExtension, "txt");
}

// The hint joins the catalog's key names with the button's digit. The trailing c of a lower-case
// suffixed name is not part of it: spdTimerVar3 and spdTimerVar3c both give Ctrl+3.
TEST_F(InterfaceTextsTest, DigitHintsNameTheShortcuts) {
  Apply("English");
  EXPECT_EQ(m_window.Get<QToolButton>("spdVariableB")->toolTip(), "Shift+Ctrl+B");
  EXPECT_EQ(m_window.Get<QToolButton>("spdVariable0")->toolTip(), "Shift+Ctrl+0");
  EXPECT_EQ(m_window.Get<QToolButton>("spdTimerVar3")->toolTip(), "Ctrl+3");
  EXPECT_EQ(m_window.Get<QToolButton>("spdTimerVar3c")->toolTip(), "Ctrl+3");
  EXPECT_EQ(m_window.Get<QToolButton>("spdTimerVar9c")->toolTip(), "Ctrl+9");
}

TEST_F(InterfaceTextsTest, SwitchingTheLanguageRenewsEveryText) {
  Apply("English");
  const InterfaceTexts texts = Apply("German");
  EXPECT_EQ(m_window.Get<QMenu>("File1")->title(), "&Datei");
  EXPECT_EQ(m_window.Get<QAction>("FileNew1")->text(), "&Neu");
  // A key absent from the new language must replace the earlier "New file" with its own name;
  // neither the old text nor the English entry may remain.
  EXPECT_EQ(m_window.Get<QAction>("FileNew1")->toolTip(), "sFileNewHint");
  EXPECT_EQ(m_window.Get<QAction>("BrowseCut")->text(), "&Ausschneiden");
  EXPECT_EQ(m_window.Get<QCheckBox>("ChkBoxAcousticAlarm")->text(), "sMsgAcousticAlarm");
  EXPECT_EQ(m_window.Get<QToolButton>("spdVariableB")->toolTip(), "Umsch+Strg+B");
  EXPECT_EQ(Header(0), "sTextNo");
  EXPECT_EQ(texts.buttonCaptions[static_cast<std::size_t>(DialogButton::Yes)], "Ja");
}

TEST_F(InterfaceTextsTest, LongerCheckBoxCaptionsWidenTheWindowByAsMuch) {
  // Short captions: the check boxes' own width (150 + 100) beats the group (10 + 200).
  m_window.alarm->setText("A");
  // The left edge and width of the check box give 250 against the group's 210, so the total is 250
  // + 300 + 35 = 585.
  EXPECT_EQ(InterfaceWindowWidth(m_window), 150 + 100 + 300 + 35);

  m_window.alarm->setText("An acoustic alarm with a long caption");
  const int longer = m_window.alarm->sizeHint().width();
  // The caption must need more than the box's set width of 100, or the growth measured next would
  // not come from the caption alone.
  ASSERT_GT(longer, 100);
  const int widened = InterfaceWindowWidth(m_window);
  m_window.alarm->setText("An acoustic alarm with an even longer caption than that");
  // Comparing differences cancels the fixed terms and keeps the check independent of the font in
  // use.
  EXPECT_EQ(InterfaceWindowWidth(m_window) - widened, m_window.alarm->sizeHint().width() - longer);
  // An object without any of the controls gives zero instead of failing.
  EXPECT_EQ(InterfaceWindowWidth(QObject{}), 0);
}

} // namespace
} // namespace dz
