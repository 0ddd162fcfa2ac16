// The list of texts: which cell can be current, what its rows draw, and the whole-text
// commands that act on the current row.

#include "support/qt_arranged_texts.h"
#include "text_page_fixture.h"

#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page_fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace dz::test {
namespace {

using TextListTest = TextPageTest;

// Works the list with clicks and keys and reads the effect from the grid's current index, the edit
// box, the status messages and the pixels of grabbed cells. ClickCell and GrabCell count rows from
// one, while the model and the texts count from zero, so row 5 is text 4. In the texts, "#" stands
// before a variable digit, "^" before a time or date digit, and a carriage return parts the two
// lines. Switches are set through ArrangeTexts, and a reload is needed before grabbing cells that
// show them.
TEST_F(TextListTest, NumberAndMarksCellsPickTheirRowButNeverBecomeCurrent) {
  PutText(4, "Text four");
  for (const int column : {TextListModel::kNumberColumn, TextListModel::kMarksColumn}) {
    SCOPED_TRACE(column);
    ClickCell(1, 1);
    ClickCell(5, column);
    EXPECT_EQ(page->BrowseGrid()->currentIndex().row(), 4);
    EXPECT_EQ(page->BrowseGrid()->currentIndex().column(), TextListModel::kTextColumn);
    EXPECT_EQ(BoxText(), "Text four\n");
    EXPECT_EQ(status.back(), std::make_pair(0, QStringLiteral("004/099")));
  }
}

TEST_F(TextListTest, ArrowKeysStayInTheTextColumnAndRowOneIsTextZero) {
  ClickCell(3, 1);
  TextListGrid& grid = *page->BrowseGrid();
  // Home and End without Ctrl would be free to go to the first or last column of the row, and the
  // arrows to the neighbouring one; the current cell must stay in the text column.
  for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
    Key(grid, key);
    EXPECT_EQ(grid.currentIndex().column(), TextListModel::kTextColumn);
  }
  Key(grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid.CurrentRow(), 0);
  EXPECT_EQ(status.back(), std::make_pair(0, QStringLiteral("000/099")));
}

// A text with variable digits at positions 3 and 4 of line 0 is drawn as three runs:
// normal, green, normal; a time/date digit on line 1 is blue.
TEST_F(TextListTest, RunsAreDrawnInTheColoursOfTheirKinds) {
  PutText(0, "AB#1#2CD\rX^5");
  const QImage cell = GrabCell(1, TextListModel::kTextColumn);
  const QFontMetrics metrics(ListTextFont());
  const int charWidth = metrics.horizontalAdvance(u'O');
  const int bandHeight = QFontMetrics(page->BrowseGrid()->font()).height() + 6;
  const QRect line0(0, 0, cell.width(), bandHeight);
  // Assumes equally wide characters after a margin of 3 pixels: two characters precede the digits,
  // so they reach from 3 + 2 widths to 3 + 4 widths.
  const QRect digits(3 + 2 * charWidth, 0, 2 * charWidth, bandHeight);
  EXPECT_GT(CountPixels(cell, IsGreenish, digits), 5);
  // Equal counts for the whole cell and for the digits' rectangle mean that nothing green lies
  // outside it.
  EXPECT_EQ(CountPixels(cell, IsGreenish), CountPixels(cell, IsGreenish, digits));
  EXPECT_GT(CountPixels(cell, IsDark, QRect(3, 0, 2 * charWidth, bandHeight)), 5);
  EXPECT_GT(CountPixels(cell, IsDark, QRect(3 + 4 * charWidth, 0, 2 * charWidth, bandHeight)), 5);
  EXPECT_EQ(CountPixels(cell, IsBluish, line0), 0);
  EXPECT_GT(CountPixels(cell, IsBluish, QRect(0, bandHeight, cell.width(), bandHeight)), 5);
}

TEST_F(TextListTest, AlarmIconAtTheTopAndPrintIconBelowIt) {
  // Parts the cell into an upper area for the alarm icon and a lower one for the print icon;
  // marked() returns the count of coloured pixels in each, in this order.
  const int iconsSplit = QFontMetrics(page->BrowseGrid()->font()).height() + 9;
  const auto marked = [&](int row) {
    const QImage cell = GrabCell(row, TextListModel::kMarksColumn);
    const auto notPlain = [](QRgb p) { return qRed(p) < 200 || qBlue(p) < 200; };
    return std::make_pair(
        CountPixels(cell, notPlain, QRect(0, 0, cell.width(), iconsSplit)),
        CountPixels(cell, notPlain,
                    QRect(0, iconsSplit, cell.width(), cell.height() - iconsSplit - 1)));
  };
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetAlarm(1, true); });
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetAlarm(2, true); });
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetPrint(2, true); });
  page->Reload();
  // Row 1 has no switch set and serves as the measure; the margin of 20 pixels keeps a small
  // difference from passing for an icon.
  const auto none = marked(1);
  const auto alarm = marked(2);
  const auto both = marked(3);
  EXPECT_GT(alarm.first, none.first + 20);
  EXPECT_EQ(alarm.second, none.second);
  EXPECT_GT(both.second, none.second + 20);
}

TEST_F(TextListTest, OnlyTheCurrentCellOfTheFocusedListIsFramed) {
  ClickCell(2, 1);
  const QImage focused = GrabCell(2, TextListModel::kTextColumn);
  // Rows 3 and 4 are both empty and not current, so they must look the same; only then does a
  // difference from row 2 show the frame.
  EXPECT_EQ(GrabCell(3, TextListModel::kTextColumn), GrabCell(4, TextListModel::kTextColumn));
  EXPECT_NE(focused, GrabCell(3, TextListModel::kTextColumn));
  // Moving the focus into the edit box leaves row 2 current, yet its frame must go.
  EnterBox();
  EXPECT_EQ(GrabCell(2, TextListModel::kTextColumn), GrabCell(3, TextListModel::kTextColumn));
}

TEST_F(TextListTest, DeleteAloneEmptiesTheTextAndKeepsItsSwitches) {
  PutText(2, "Gone\rtoo");
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetAlarm(2, true); });
  ClickCell(3, 1);
  // Delete with Ctrl must leave the text alone; the plain key below then empties both lines.
  Key(*page->BrowseGrid(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(EditLine(2, 0), "Gone");
  Key(*page->BrowseGrid(), Qt::Key_Delete);
  EXPECT_EQ(EditLine(2, 0), "");
  EXPECT_EQ(EditLine(2, 1), "");
  // An emptied text still shows two lines in the box, hence the single line break.
  EXPECT_EQ(BoxText(), "\n");
  EXPECT_TRUE(texts.GetAlarm(2));
  EXPECT_TRUE(document.Unsaved());
}

TEST_F(TextListTest, CopyAndPasteAWholeTextKeepsKindsButNotSwitches) {
  PutText(0, "Temp ^3^2:^1^0\rTank #A#B");
  // The alarm is set on the source and print on the target, so the checks after pasting show that
  // text 5 neither takes over the one nor loses the other.
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetAlarm(0, true); });
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetPrint(5, true); });
  ClickCell(1, 1);
  Key(*page->BrowseGrid(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  // The plain text has no kind signs and parts its lines with a line feed. Pasting still brings
  // back "^3^2", so the kinds travel on the clipboard beside the plain text.
  EXPECT_EQ(copied->text(), "Temp 32:10\nTank AB");
  EXPECT_TRUE(copied->hasHtml());

  ClickCell(6, 1);
  Key(*page->BrowseGrid(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(EditLine(5, 0), "Temp ^3^2:^1^0");
  EXPECT_EQ(EditLine(5, 1), "Tank #A#B");
  EXPECT_FALSE(texts.GetAlarm(5));
  EXPECT_TRUE(texts.GetPrint(5));
  EXPECT_EQ(BoxText(), "Temp 32:10\nTank AB");

  Key(*page->BrowseGrid(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(EditLine(5, 0), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "Temp 32:10\nTank AB");
}

TEST_F(TextListTest, PasteIsOfferedOnlyWithTextOnTheClipboard) {
  QApplication::clipboard()->clear();
  // With an empty clipboard there is nothing to paste.
  EXPECT_FALSE(page->CanBrowsePaste());
  QApplication::clipboard()->setText(QStringLiteral("x"));
  EXPECT_TRUE(page->CanBrowsePaste());
}

TEST_F(TextListTest, EnterAndDoubleClickOpenTheTextForEditing) {
  PutText(1, "Second");
  QSignalSpy pageRequests(page, &TextPage::TextPageRequested);
  ClickCell(2, 1);
  Key(*page->BrowseGrid(), Qt::Key_Return);
  EXPECT_TRUE(page->BoxEditing());
  EXPECT_EQ(page->EditedTextIndex(), 1);

  // Going back to the list ends the editing, so the double click has to start it anew.
  FocusList();
  EXPECT_FALSE(page->BoxEditing());
  ClickCell(4, 0); // the first click of a double click
  // A double click opens the text from the number column as well; row 4 is text 3.
  DoubleClickCell(4, 0);
  EXPECT_TRUE(page->BoxEditing());
  EXPECT_EQ(page->EditedTextIndex(), 3);
  // One request came from Return and one from the double click; the single clicks sent none.
  EXPECT_EQ(pageRequests.count(), 2);
}

TEST_F(TextListTest, FocusTellsWhichClipboardCommandsApply) {
  QSignalSpy focus(page, &TextPage::ListFocusChanged);
  EnterBox();
  FocusList();
  // One signal for each move of the focus: false on leaving the list, then true on coming back.
  ASSERT_EQ(focus.count(), 2);
  EXPECT_FALSE(focus.at(0).at(0).toBool());
  EXPECT_TRUE(focus.at(1).at(0).toBool());
  EXPECT_TRUE(page->ListHasFocus());
}

} // namespace
} // namespace dz::test
