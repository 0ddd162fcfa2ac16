// The editing box: entering, typing within the line width, its key rules, storing on
// leaving, and its two looks.

#include "text_page_fixture.h"

#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

namespace dz::test {
namespace {

using EditBoxTest = TextPageTest;

// Cell row 5 shows text 4, as rows run one ahead of text indexes. The stored "\r" becomes a line
// break in the box, and the "#" that marks the digit is not shown.
TEST_F(EditBoxTest, ClickedRowIsShownAndEnteringShowsCaretStatus) {
  PutText(4, "Fifth\rtext #1");
  ClickCell(5, 1);
  EXPECT_EQ(BoxText(), "Fifth\ntext 1");
  EXPECT_FALSE(page->BoxEditing());

  EnterBox();
  EXPECT_EQ(page->EditedTextIndex(), 4);
  EXPECT_EQ(status.back(), std::make_pair(1, QStringLiteral("1:1")));
}

// The box shows digits without their "#" and "^", so leaving it has to put the marks back from the
// kinds. If that round trip lost anything, merely visiting a text would alter it.
TEST_F(EditBoxTest, EnteringAndLeavingWithoutTypingChangesNothing) {
  PutText(0, "Same #1^2\rtext");
  EnterBox();
  FocusList();
  EXPECT_FALSE(page->BoxEditing());
  EXPECT_FALSE(document.Unsaved());
  EXPECT_EQ(modifiedSignals, 0);
  EXPECT_EQ(EditLine(0, 0), "Same #1^2");
  // Leaving the box empties the caret's status panel again.
  EXPECT_EQ(status.back(), std::make_pair(1, QString()));
}

TEST_F(EditBoxTest, TypingStopsAtTheLineWidthAndPushesTheLastCharacterOut) {
  EnterBox();
  // Exactly 20 characters fit. The caret then stands at column 21, one past the last character.
  Type(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(Caret(), "1:21");
  // At the end of a full line there is nothing to push out, so the 21st character is refused with
  // a beep.
  Type(QStringLiteral("U"));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(BoxText(), "ABCDEFGHIJKLMNOPQRST\n");

  // Backspace leaves 19 characters and T fills the line again. Left puts the caret in front of
  // that T, so the x goes in at column 20 and pushes the T out, without another beep.
  Key(page->Memo1(), Qt::Key_Backspace);
  EXPECT_EQ(BoxText(), "ABCDEFGHIJKLMNOPQRS\n");
  Type(QStringLiteral("T"));
  Key(page->Memo1(), Qt::Key_Left);
  Type(QStringLiteral("x"));
  EXPECT_EQ(BoxText().section(u'\n', 0, 0), "ABCDEFGHIJKLMNOPQRSx");
  EXPECT_EQ(Caret(), "1:21");
  EXPECT_EQ(ui.beeps, 1);
}

TEST_F(EditBoxTest, EnterStoresTheTextAndReturnsToTheList) {
  EnterBox();
  Type(QStringLiteral("Hello"));
  Key(page->Memo1(), Qt::Key_Return);
  EXPECT_TRUE(page->BrowseGrid()->hasFocus());
  EXPECT_EQ(EditLine(0, 0), "Hello");
  EXPECT_EQ(EditLine(0, 1), "");
  EXPECT_TRUE(document.Unsaved());
  // Five characters were typed but the signal came once, for the storing and not for each key.
  EXPECT_EQ(modifiedSignals, 1);
  // Return must not add a block of its own: the box still holds its two lines.
  EXPECT_EQ(page->Memo1().document()->blockCount(), 2);
}

// Each key that would join, split or leave the two lines is swallowed where it would.
TEST_F(EditBoxTest, KeysThatWouldChangeTheLineStructureAreRefused) {
  PutText(0, "AB\rCD");
  struct Case {
    const char* name;
    int line;
    int column;
    int key;
    Qt::KeyboardModifiers modifiers;
    int beeps;
  };
  // Lines and columns count from 0 here, while the status text counts from 1: {1, 0} is the
  // position before the C of "CD".
  const Case cases[] = {
      {"Backspace at the start of line 2", 1, 0, Qt::Key_Backspace, Qt::NoModifier, 0},
      {"Delete at the end of line 1", 0, 2, Qt::Key_Delete, Qt::NoModifier, 0},
      {"Ctrl+Enter", 0, 1, Qt::Key_Return, Qt::ControlModifier, 0},
      {"Down on line 2", 1, 1, Qt::Key_Down, Qt::NoModifier, 1},
  };
  EnterBox();
  // The box is not refilled between cases, so a key that did change the text would make the cases
  // after it fail as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int beepsBefore = ui.beeps;
    // A cursor built from a block starts at column 0 of that line, so moving right by the column
    // gives the exact position.
    QTextCursor cursor(page->Memo1().document()->findBlockByNumber(c.line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, c.column);
    page->Memo1().setTextCursor(cursor);
    Key(page->Memo1(), c.key, c.modifiers);
    EXPECT_EQ(BoxText(), "AB\nCD");
    EXPECT_EQ(page->CaretLine(), c.line);
    EXPECT_EQ(page->CaretColumn(), c.column);
    EXPECT_EQ(ui.beeps - beepsBefore, c.beeps);
    EXPECT_TRUE(page->BoxEditing());
  }
}

TEST_F(EditBoxTest, EscapeAsksOnlyAfterAChangeAndYesRestoresTheStoredText) {
  PutText(0, "Kept");
  EnterBox();
  Key(page->Memo1(), Qt::Key_Escape);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(page->BrowseGrid()->hasFocus());

  // The caret enters at the start of the line, so what is typed lands in front of the stored text:
  // "NewKept".
  EnterBox();
  Type(QStringLiteral("New"));
  // The answer has to be queued before the key, because the question is put and answered while
  // Escape is being handled.
  ui.answers.push_back(DialogButton::No);
  Key(page->Memo1(), Qt::Key_Escape);
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_EQ(ui.questions[0].text, texts.Catalog().Lookup("sLooseChanges"));
  EXPECT_EQ(ui.questions[0].buttons, (std::vector{DialogButton::Yes, DialogButton::No}));
  EXPECT_TRUE(page->BoxEditing());
  EXPECT_EQ(BoxText(), "NewKept\n");

  ui.answers.push_back(DialogButton::Yes);
  Key(page->Memo1(), Qt::Key_Escape);
  EXPECT_TRUE(page->BrowseGrid()->hasFocus());
  EXPECT_EQ(BoxText(), "Kept\n");
  EXPECT_EQ(EditLine(0, 0), "Kept");
  // The typed text was dropped without being stored, so the document never became unsaved.
  EXPECT_FALSE(document.Unsaved());
}

TEST_F(EditBoxTest, StoringTrimsTrailingSpacesAndTypingRefusesWhatTheDisplayCannotShow) {
  EnterBox();
  // é exists in both code pages; € only in 1252, 日 in neither: both are refused as typed.
  const int beepsBefore = ui.beeps;
  // Of five characters the é and the two spaces go in, and the other two cost one beep each. The
  // spaces are trimmed only on storing, which leaves the single byte E9.
  Type(QStringLiteral("é€日  "));
  FocusList();
  EXPECT_EQ(texts.GetLine(0, 0), "\xE9");
  EXPECT_EQ(BoxText(), QStringLiteral("é\n"));
  EXPECT_EQ(ui.beeps - beepsBefore, 2);
}

TEST_F(EditBoxTest, PastedPlainTextBecomesNormalAndIsCutAtTheLineWidth) {
  // The first line is cut after "far", its 20th character, and the third line is dropped because a
  // text has two.
  QApplication::clipboard()->setText(QStringLiteral("#1 and #2 plain, far longer than twenty\r\n"
                                                    "second\nthird"));
  EnterBox();
  // With everything selected the paste replaces the old content instead of being inserted into it.
  page->Memo1().selectAll();
  page->EditPaste();
  EXPECT_EQ(BoxText(), "#1 and #2 plain, far\nsecond              ");
  FocusList();
  EXPECT_EQ(texts.GetLine(0, 0), "#1 and #2 plain, far");
  // Twenty equal attribute bytes show that a pasted "#1" is two ordinary characters here and not a
  // marked digit.
  EXPECT_EQ(texts.Items(0).Message.Attributes[0], std::string(20, '\x81'));
  EXPECT_EQ(texts.GetLine(0, 1), "second");
}

// The box's two looks, seen in its pixels: lime on black at rest, black on the window
// colour while editing; a variable digit is green in both.
TEST_F(EditBoxTest, RestingAndEditingLooks) {
  PutText(0, "MMMM#8#8#8");
  const QImage resting = page->Memo1().grab().toImage();
  // A pixel three in from the bottom right corner lies clear of the short first line, so it shows
  // the background.
  EXPECT_TRUE(IsDark(resting.pixel(resting.width() - 3, resting.height() - 3)));
  // Strong green with little red picks out the lime of the normal letters. The wide M's give it
  // plenty of pixels to count.
  EXPECT_GT(CountPixels(resting, [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 80; }), 20);

  EnterBox();
  const QImage editing = page->Memo1().grab().toImage();
  EXPECT_FALSE(IsDark(editing.pixel(editing.width() - 3, editing.height() - 3)));
  EXPECT_GT(CountPixels(editing, IsDark), 20);
  // No lime may remain while editing. The digits are still green, but too dark for this test, so
  // they are counted separately below.
  EXPECT_EQ(CountPixels(editing, [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 80; }), 0);
  EXPECT_GT(CountPixels(editing, IsGreenish), 20);
}

} // namespace
} // namespace dz::test
