// The main window's frame: named controls, shortcuts, the tool bar's own pictures.

#include "form_fixture.h"

#include "mainwindow/digit_button.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "platform/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include <set>

namespace dz::test {
namespace {

// Starts the window without activating it: these tests look objects up by name, and the one that
// needs a picture shows the window itself.
class WindowLayoutTest : public FormFixture {
protected:
  void SetUp() override { Start(); }
};

TEST_F(WindowLayoutTest, ControlsCarryTheirNames) {
  // findChild matches the type as well as the name, so menus such as File1 must be found as
  // widgets here, while the names in the second list must belong to actions.
  for (const char* name : {"ToolBar1",
                           "ButtonReadFromTextDisplay",
                           "ButtonSaveToTextDisplay",
                           "ButtonCut",
                           "ButtonPaste",
                           "ButtonCopy",
                           "CBProductType",
                           "ButtonDetectDisplayType",
                           "CBComPort",
                           "PanelBrowseGrid",
                           "BrowseGrid",
                           "Splitter1",
                           "PageControl1",
                           "TabText",
                           "TabProperties",
                           "StatusBar",
                           "MainMenu1",
                           "File1",
                           "Reopen1",
                           "Edit1",
                           "Help1",
                           "Memo1",
                           "ButtonSetClock"}) {
    EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
  }
  for (const char* name : {"CutItem", "CopyItem", "PasteItem", "Options1", "HelpAbout1", "EditCut1",
                           "BrowseCut", "FileSaveAs1", "FileExit1"}) {
    EXPECT_NE(form->findChild<QAction*>(name), nullptr) << name;
  }
}

TEST_F(WindowLayoutTest, ShortcutsBelongToExactlyOneLiveAction) {
  const std::pair<const char*, QKeySequence> expected[] = {
      {"FileNew1", QKeySequence("Ctrl+N")},
      {"FileOpen1", QKeySequence("Ctrl+O")},
      {"FileSave1", QKeySequence("Ctrl+S")},
      {"FileReadFromTextdisplay", QKeySequence("Ctrl+R")},
      {"FileSaveToTextdisplay", QKeySequence("Ctrl+Alt+S")},
      {"FileExit1", QKeySequence("Ctrl+Q")},
      {"EditGoToText", QKeySequence("Ctrl+G")},
      {"FileCompareWithTextdisplay", QKeySequence("Ctrl+Alt+C")},
      {"actDetectDisplayType", QKeySequence("Ctrl+Alt+I")},
      {"DisplaySetClock1", QKeySequence("Ctrl+Alt+K")},
      {"CutItem", QKeySequence("Ctrl+X")},
      {"CopyItem", QKeySequence("Ctrl+C")},
      {"PasteItem", QKeySequence("Ctrl+V")},
  };
  for (const auto& [name, keys] : expected) {
    EXPECT_EQ(form->findChild<QAction*>(name)->shortcut(), keys) << name;
  }
  // A multiset, so that a shortcut carried by two actions is kept twice instead of merging into
  // one entry.
  std::multiset<QString> live;
  for (QAction* action : form->findChildren<QAction*>()) {
    // An action attached to no menu, bar or window cannot be triggered by its keys, so it may
    // share a shortcut without a clash.
    if (!action->associatedObjects().isEmpty() && !action->shortcut().isEmpty()) {
      live.insert(action->shortcut().toString());
    }
  }
  // Equal entries are visited one by one: two actions on Ctrl+X would report the clash twice, each
  // time with a count of 2.
  for (const QString& keys : live) {
    EXPECT_EQ(live.count(keys), 1u) << keys.toStdString();
  }
}

TEST_F(WindowLayoutTest, ToolBarPicturesAreDistinctAndTheWindowRenders) {
  // Compared by their bytes: two actions with the same picture leave one entry, and the size falls
  // below the nine actions listed.
  std::set<QByteArray> pictures;
  const char* actions[] = {
      "FileNew1", "FileOpen1", "FileSave1",  "FileReadFromTextdisplay", "FileSaveToTextdisplay",
      "EditCut1", "EditCopy1", "EditPaste1", "actDetectDisplayType"};
  for (const char* name : actions) {
    const QImage image = form->findChild<QAction*>(name)->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(image.isNull()) << name;
    // QByteArray copies the bytes here, which it must, as `image` is gone at the end of each
    // round.
    pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                               static_cast<qsizetype>(image.sizeInBytes())));
  }
  EXPECT_EQ(pictures.size(), std::size(actions));

  form->show();
  const QImage shot = form->grab().toImage();
  EXPECT_GT(shot.width(), 600);
  // Kept beside the tests, for a person to look at.
  std::filesystem::create_directories(BinDir() / "screenshots");
  shot.save(QString::fromStdString((BinDir() / "screenshots" / "main_window.png").string()));
}

// What a person sees of the list: its columns whole, without a sideways scroll bar.
void ExpectWholeList(const TextListGrid& grid) {
  // A maximum of 0 means there is nothing to scroll to, so the columns fit the viewport.
  EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";
}

// Shown in full: no part of `widget` lies outside what its window shows.
void ExpectWhollyShown(const QWidget& widget) {
  EXPECT_TRUE(widget.isVisible()) << widget.objectName().toStdString();
  // visibleRegion leaves out what the parents clip: a button 100 wide with 20 beyond the edge
  // yields 80 and fails. Only the bounding box is compared, so a covered spot in the middle would
  // go unnoticed.
  EXPECT_EQ(widget.visibleRegion().boundingRect().size(), widget.size())
      << widget.objectName().toStdString();
}

// These tests measure real geometry, so the window is shown and the pending layout events are run
// before any size is read.
class WindowGrowthTest : public FormFixture {
protected:
  void SetUp() override {
    Start();
    ShowActive();
    QApplication::processEvents();
  }
  // The accessors look their widget up on each call, so they stay right after a test calls Start
  // again; a reference kept from before would not.
  TextListGrid& Grid() { return *form->GetTextPage().BrowseGrid(); }
  QWidget& Pages() { return *form->findChild<QWidget*>("PageControl1"); }
  QSplitter& Splitter() { return *form->findChild<QSplitter*>("Splitter1"); }
};

TEST_F(WindowGrowthTest, TheFirstWindowShowsTheWholeListBoxAndButtonsOnASmallScreen) {
  // The frame, not the client area, is measured, so title bar and borders count where the platform
  // draws them. The height may reach 728.
  EXPECT_LE(form->frameGeometry().width(), 1366);
  EXPECT_LE(form->frameGeometry().height(), 768 - 40) << "room for a desktop's panel";
  ExpectWholeList(Grid());
  ExpectWhollyShown(form->GetTextPage().Memo1());
  for (const DigitButton* button : form->findChildren<DigitButton*>()) {
    // Passes over buttons that are hidden themselves or sit on a hidden tab page;
    // ExpectWhollyShown would fail on them.
    if (button->isVisibleTo(form.get())) {
      ExpectWhollyShown(*button);
    }
  }
}

TEST_F(WindowGrowthTest, AGrowingWindowGivesItsRoomToTheListsTextColumnAndThePages) {
  const int textColumn = Grid().columnWidth(1);
  const int listWidth = Grid().width();
  const int listHeight = Grid().height();
  const int pagesWidth = Pages().width();
  form->resize(form->width() + 400, form->height() + 150);
  QApplication::processEvents();
  // The 400 extra pixels must be shared: list and pages each gain more than 100, and the list's
  // gain has to reach its text column. Of the 150 in height, the list must take more than 100.
  EXPECT_GT(Grid().columnWidth(1), textColumn + 100);
  EXPECT_GT(Grid().width(), listWidth + 100);
  EXPECT_GT(Grid().height(), listHeight + 100);
  EXPECT_GT(Pages().width(), pagesWidth + 100);
  ExpectWholeList(Grid());

  // Back to the first size: the text column keeps what its lines need.
  form->resize(form->width() - 400, form->height() - 150);
  QApplication::processEvents();
  // A column that kept its grown width would be over 100 too wide here and bring the sideways
  // scroll bar back.
  EXPECT_NEAR(Grid().columnWidth(1), textColumn, 2);
  ExpectWholeList(Grid());
}

TEST_F(WindowGrowthTest, TheWindowOpensAgainAtTheSizeAndListWidthItClosedWith) {
  // Within the offscreen screen's 800 x 600, which the restored size may not exceed.
  form->resize(790, 580);
  QApplication::processEvents();
  // Moves 30 pixels from the list to the pages, so the width restored later cannot be mistaken for
  // the one the window opens with. The total is unchanged: 400 and 380 would become 370 and 410.
  const int list = Splitter().sizes().value(0) - 30;
  Splitter().setSizes({list, Splitter().sizes().value(1) + 30});
  ASSERT_TRUE(form->close());
  {
    // The store lives only in this block, so it is closed before the window starts again on the
    // same settings.
    TnRegistry store(SettingsFile());
    EXPECT_EQ(store.ReadInteger("WindowWidth"), 790);
    EXPECT_EQ(store.ReadInteger("WindowHeight"), 580);
    EXPECT_EQ(store.ReadInteger("ListWidth"), list);
  }

  Start();
  ShowActive();
  QApplication::processEvents();
  // The size is compared exactly, as is the list width below, so both must come from the settings
  // and not from a fresh layout.
  EXPECT_EQ(form->size(), QSize(790, 580));
  EXPECT_EQ(Splitter().sizes().value(0), list);
}

TEST_F(WindowGrowthTest, AStoredSizeLargerThanTheScreenIsCutToIt) {
  // Close before writing: closing stores the window's own size, which would replace the values
  // written next.
  ASSERT_TRUE(form->close());
  // The values are hexadecimal: 1000 is 4096 pixels each way, far beyond the offscreen screen.
  WriteSettings("\"WindowWidth\"=dword:00001000\n\"WindowHeight\"=dword:00001000\n");
  Start();
  ShowActive();
  QApplication::processEvents();
  const QSize screen = form->screen()->availableGeometry().size();
  EXPECT_LE(form->width(), screen.width());
  EXPECT_LE(form->height(), screen.height());
}

} // namespace
} // namespace dz::test
