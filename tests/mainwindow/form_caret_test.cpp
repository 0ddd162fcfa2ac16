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

#include <tuple>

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
  const auto place = [this](int column, const char* character) {
    return QString::fromUtf8("Text 000, line 1, column %1, \"%2\"")
        .arg(column)
        .arg(QString::fromUtf8(character));
  };
  const QString before = BoxText();
  int beeps = 0;
  const std::tuple<const char*, int, const char*> cases[] = {
      {"5 \u20AC", 3, "\u20AC"}, {"\u2588\u2591", 1, "\u2588"}, {"Ma\u00DF", 3, "\u00DF"}};
  for (const auto& [text, column, character] : cases) {
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    QTest::keyClick(&Box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BoxText(), before) << text;
    EXPECT_EQ(ui.beeps, ++beeps);
    EXPECT_TRUE(Hint().startsWith(place(column, character))) << Hint().toStdString();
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
  EXPECT_TRUE(Hint().startsWith(place(1, "\u20AC"))) << Hint().toStdString();
}

// ß and ° lie on the bytes the display takes for digits: typing one changes nothing, opens no
// box and says why in the status bar, naming the character; for ß, that "ss" is the usual way.
TEST_F(FormCaretTest, TypingACharacterTheDisplayShowsAsADigitIsRefusedInTheStatusBar) {
  StartAndEnterBox();
  QTest::keyClicks(&Box(), QStringLiteral("Stra"));
  const QString before = BoxText();
  QTest::keyClicks(&Box(), QString::fromUtf8("\u00DF"));
  EXPECT_EQ(BoxText(), before);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(ui.infos.empty()) << "no box while typing";
  EXPECT_TRUE(Hint().contains(QString::fromUtf8("\u00DF"))) << Hint().toStdString();
  EXPECT_TRUE(Hint().contains(QStringLiteral("\"ss\""))) << Hint().toStdString();

  QTest::keyClicks(&Box(), QString::fromUtf8("\u00B0"));
  EXPECT_EQ(BoxText(), before);
  EXPECT_TRUE(Hint().contains(QString::fromUtf8("\u00B0"))) << Hint().toStdString();
  QTest::keyClick(&Box(), Qt::Key_Return);
  EXPECT_EQ(form->Texts().GetLine(0, 0), "Stra");
}

} // namespace
} // namespace dz::test
