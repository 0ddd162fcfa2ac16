// The main window's frame: named controls, shortcuts, the tool bar's own pictures.

#include "form_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <set>

namespace dz::test {
namespace {

class WindowLayoutTest : public FormFixture {
protected:
  void SetUp() override { Start(); }
};

TEST_F(WindowLayoutTest, ControlsCarryTheirNames) {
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
  std::multiset<QString> live;
  for (QAction* action : form->findChildren<QAction*>()) {
    if (!action->associatedObjects().isEmpty() && !action->shortcut().isEmpty()) {
      live.insert(action->shortcut().toString());
    }
  }
  for (const QString& keys : live) {
    EXPECT_EQ(live.count(keys), 1u) << keys.toStdString();
  }
}

TEST_F(WindowLayoutTest, ToolBarPicturesAreDistinctAndTheWindowRenders) {
  std::set<QByteArray> pictures;
  const char* actions[] = {
      "FileNew1", "FileOpen1", "FileSave1",  "FileReadFromTextdisplay", "FileSaveToTextdisplay",
      "EditCut1", "EditCopy1", "EditPaste1", "actDetectDisplayType"};
  for (const char* name : actions) {
    const QImage image = form->findChild<QAction*>(name)->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(image.isNull()) << name;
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

} // namespace
} // namespace dz::test
