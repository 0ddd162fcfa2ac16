// A normal "^" has no form in the text file, so the editing box of the real main window
// refuses it, typed or pasted, with a beep and a hint in the status bar; a time/date "^"
// from this program's clipboard still goes in.

#include "form_fixture.h"

#include "language/national_strings.h"
#include "mainwindow/clipboard_format.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QTest>

namespace dz::test {
namespace {

class FormCaretTest : public FormFixture {
protected:
  TextEditBox& Box() { return *form->findChild<TextEditBox*>(QStringLiteral("Memo1")); }
  QString Hint() { return form->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text(); }
  QString BoxText() { return Box().toPlainText(); }

  void StartAndEnterBox() {
    Start();
    form->findChild<QAction*>(QStringLiteral("FileNew1"))->trigger();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(Box().viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(Box().hasFocus());
  }
};

TEST_F(FormCaretTest, NormalCaretIsRefusedTypedOrPastedWithABeepAndAHint) {
  StartAndEnterBox();
  const QString hint = QString::fromStdString(catalog.Lookup("sCaretRefused"));
  ASSERT_NE(hint, QStringLiteral("sCaretRefused"));

  QTest::keyClicks(&Box(), QStringLiteral("a^b"));
  EXPECT_TRUE(BoxText().startsWith(QStringLiteral("ab")));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(Hint(), QString()); // typing on puts the hint away

  QTest::keyClick(&Box(), Qt::Key_AsciiCircum, Qt::NoModifier);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(Hint(), hint);

  QApplication::clipboard()->setText(QStringLiteral("x^y"));
  QTest::keyClick(&Box(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(BoxText().startsWith(QStringLiteral("ab\n")));
  EXPECT_EQ(ui.beeps, 3);
  EXPECT_EQ(Hint(), hint);

  // This program's own clipboard keeps the kind: a time/date "^" is welcome.
  const KindedText timeDate{{{QStringLiteral("^"), ckTimeDate}, {QStringLiteral("z"), ckNormal}}};
  QApplication::clipboard()->setMimeData(MimeDataOf(timeDate).release());
  QTest::keyClick(&Box(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(BoxText().startsWith(QStringLiteral("ab^z")));
  EXPECT_EQ(ui.beeps, 3);
  EXPECT_EQ(Hint(), QString());

  // Leaving the box stores the text without a normal "^".
  QTest::keyClick(&Box(), Qt::Key_Return);
  EXPECT_EQ(form->Texts().GetEditLine(0, 0), "ab^^z");
}

// "€" is in the window's code page only, "█" in the display's only: either would reach the
// file and the display as "?" while the box showed it.
TEST_F(FormCaretTest, PastingACharacterTheDisplayCannotShowIsRefusedWithAHint) {
  StartAndEnterBox();
  const QString hint = QString::fromStdString(catalog.Lookup("sCharacterRefused"));
  ASSERT_NE(hint, QStringLiteral("sCharacterRefused"));
  const QString before = BoxText();
  int beeps = 0;
  for (const char* text : {"5 \u20AC", "\u2588\u2591"}) {
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    QTest::keyClick(&Box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BoxText(), before) << text;
    EXPECT_EQ(ui.beeps, ++beeps);
    EXPECT_EQ(Hint(), hint);
  }
  QApplication::clipboard()->setText(QString::fromUtf8("5 \u00C4 \u00BD"));
  QTest::keyClick(&Box(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(BoxText().startsWith(QString::fromUtf8("5 \u00C4 \u00BD"))) << "both code pages";

  // A whole text pasted into the list is refused alike.
  QTest::keyClick(&Box(), Qt::Key_Return);
  const std::string stored = form->Texts().GetLine(0, 0);
  form->GetTextPage().BrowseGrid()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(form->GetTextPage().BrowseGrid()->hasFocus());
  QApplication::clipboard()->setText(QString::fromUtf8("\u20AC 5"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form->Texts().GetLine(0, 0), stored);
  EXPECT_EQ(ui.beeps, ++beeps);
  EXPECT_EQ(Hint(), hint);
}

} // namespace
} // namespace dz::test
