// The main window as a person drives it, shown and active with real focus changes: the
// whole-text clipboard commands from the first moment, a paste with nothing to paste, and
// a wheel turned over the selectors.

#include "form_fixture.h"

#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "text_page_fixture.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

namespace dz::test {
namespace {

// Drives a shown, active window with key and wheel events and checks the texts, the clipboard, the
// questions asked and the stored settings. The constructor prepares all of it before a test body
// runs: settings first, then the window with a two-text file, then activation, so the text list
// already has the focus. Keys go to whichever widget has the focus, while wheel events are sent
// straight to the selector under test.
class FormFocusTest : public FormFixture {
protected:
  // The settings are written before Start so that start-up finds them, and ShowActive comes last
  // because it needs the window.
  FormFocusTest() {
    WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n");
    Start({TextFile("texts.txt", {"FIRST", "SECOND"}).string()});
    ShowActive();
  }
  // The clipboard belongs to the application, not the fixture, so what one test leaves there would
  // reach the next.
  ~FormFocusTest() override { QApplication::clipboard()->clear(); }

  TextListGrid& List() { return *form->GetTextPage().BrowseGrid(); }
  QAction& Action(const char* name) { return *form->findChild<QAction*>(name); }
  // A key as the keyboard sends it, to whatever has the focus.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The focus is looked up at each press, so a key that moves it redirects the next one.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  std::string Line(int text) { return form->Texts().GetLine(text, 0); }
};

TEST_F(FormFocusTest, WholeTextCommandsWorkRightAfterStartUp) {
  ASSERT_EQ(QApplication::focusWidget(), &List());
  EXPECT_TRUE(Action("CopyItem").isEnabled());
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "FIRST\n");
  // Moves from text 0 to text 1, so the paste replaces "SECOND" and the cut then empties that same
  // text.
  Key(Qt::Key_Down);
  EXPECT_TRUE(Action("PasteItem").isEnabled());
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Line(1), "FIRST");
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Line(1), "");
}

TEST_F(FormFocusTest, PasteWithNothingPasteableChangesNothing) {
  ASSERT_EQ(QApplication::focusWidget(), &List());
  auto image = std::make_unique<QMimeData>();
  image->setImageData(QImage(4, 4, QImage::Format_RGB32));
  // The list is built once, so release() runs once; setMimeData then takes ownership of the image.
  // The null entry stands for an empty clipboard.
  for (QMimeData* clipboard : {static_cast<QMimeData*>(nullptr), image.release()}) {
    if (clipboard != nullptr) {
      QApplication::clipboard()->setMimeData(clipboard);
    } else {
      QApplication::clipboard()->clear();
    }
    EXPECT_FALSE(Action("PasteItem").isEnabled());
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Line(0), "FIRST");
    EXPECT_FALSE(form->Document().Unsaved());
  }
}

TEST_F(FormFocusTest, WheelOverASelectorLeavesItAsItIs) {
  auto* properties = form->findChild<QTabWidget*>("PageControl1");
  properties->setCurrentWidget(form->findChild<QWidget*>("TabProperties"));
  const std::string storeBefore = ReadFile(SettingsFile());
  for (const char* name : {"CBProductType", "CBComPort", "CBLightLevel", "CBTextDisplayFont"}) {
    SCOPED_TRACE(name);
    auto* selector = form->findChild<QComboBox*>(name);
    ASSERT_NE(selector, nullptr);
    const int before = selector->currentIndex();
    // Two notches down and one up don't cancel out: a selector at entry 0 that took them would go
    // 1, 0, 1.
    for (const int notch : {-120, 120, -120}) {
      const QPointF centre = QRectF(selector->rect()).center();
      QWheelEvent wheel(centre, selector->mapToGlobal(centre), {}, {0, notch}, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(selector, &wheel);
    }
    EXPECT_EQ(selector->currentIndex(), before);
  }
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(ReadFile(SettingsFile()), storeBefore);
  EXPECT_EQ(form->Texts().ProductIndex, 9);
  EXPECT_FALSE(form->Document().Unsaved());
}

} // namespace
} // namespace dz::test
