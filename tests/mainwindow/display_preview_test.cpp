// The preview under the editing box, on the real window with a fixed clock: what the display
// shows of the current text, following the list, the sample chosen and the font picked on
// the properties page.

#include "form_fixture.h"
#include "support/qt_arranged_texts.h"

#include "mainwindow/display_preview_box.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTest>

namespace dz::test {
namespace {

class DisplayPreviewTest : public FormFixture {
protected:
  DisplayPreviewTest() {
    Start();
    ShowActive();
    Preview().SetClock(
        [] { return PreviewTime{.year = 2026, .month = 12, .day = 5, .hour = 14, .minute = 37}; });
    ArrangeTexts(form->Document(), [](TTdTexts& t) {
      t.Clear();
      t.AddText("^3^2:^1^0 }\r#1#2 ^5^4.^7^6.");
      t.AddText("Pump #3\r");
    });
  }

  DisplayPreviewBox& Preview() { return form->GetTextPage().Preview(); }
  std::string Shown(int line) { return Preview().ShownLine(line).toStdString(); }
};

TEST_F(DisplayPreviewTest, DigitsShowTheClockAndTheSampleChosen) {
  EXPECT_EQ(Shown(0), "14:37 }");
  EXPECT_EQ(Shown(1), "00 05.12.");

  QComboBox& sample = Preview().SampleChooser();
  sample.setFocus();
  QTest::keyClick(&sample, Qt::Key_End);
  EXPECT_EQ(Shown(1), "12 05.12.");

  // The list's next text is the one previewed.
  form->GetTextPage().BrowseGrid()->setFocus();
  QTest::keyClick(form->GetTextPage().BrowseGrid(), Qt::Key_Down);
  EXPECT_EQ(Shown(0), "Pump 1");
}

// What is typed shows before it is stored, and the stored text once the edit is taken back.
TEST_F(DisplayPreviewTest, TypingInTheBoxShowsAtOnce) {
  TextEditBox& box = form->GetTextPage().Memo1();
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClicks(&box, "AB");
  EXPECT_EQ(Shown(0), "14:37 }AB");
  EXPECT_EQ(form->Texts().GetLine(0, 0).find('A'), std::string::npos) << "not stored yet";

  ui.answers = {DialogButton::Yes};
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_EQ(Shown(0), "14:37 }");
}

// Font 4 draws ü where the text holds "}"; the choice shows as soon as it is made.
TEST_F(DisplayPreviewTest, FontChosenOnThePropertiesPageShowsAtOnce) {
  auto* pages = form->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(pages, nullptr);
  pages->setCurrentWidget(&form->GetPropertiesPage());
  QComboBox& fonts = form->GetPropertiesPage().CBTextDisplayFont();
  fonts.setFocus();
  QTest::keyClick(&fonts, Qt::Key_Home);
  for (int down = 0; down < 3; ++down) {
    QTest::keyClick(&fonts, Qt::Key_Down);
  }
  ASSERT_EQ(form->Texts().SetupValue(kSetupFont), '4');
  EXPECT_EQ(Shown(0), "14:37 \u00FC");

  QTest::keyClick(&fonts, Qt::Key_Down); // font 5 has "}" of its own
  EXPECT_EQ(Shown(0), "14:37 }");
}

} // namespace
} // namespace dz::test
