/*
 * Builds a text page in a shown window over a document with scripted UI services, and drives it
 * with simulated mouse and key events. The constructor needs the application object first, then
 * the page, its signal recorders and an active window, and ends with the focus on the list.
 * Helpers that change the texts write to the document and then have the page refresh. Those that
 * take a row count it from 1, while the list's model counts from 0. The pixel tests at the end
 * judge pictures of single cells.
 */
#include "text_page_fixture.h"

#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "support/qt_arranged_texts.h"
#include "support/qt_test_app.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDevice>
#include <QTest>
#include <QTextCursor>
#include <QWidget>

namespace dz::test {

void EnsureTestApp() {
  // The input devices the simulated events use are children of the application object,
  // which lives in a static; their registry must be made first so that it is destroyed
  // after them at exit.
  QInputDevice::devices();
  QtApp();
}

TextPageTest::TextPageTest() {
  EnsureTestApp();
  window = std::make_unique<QWidget>();
  auto* layout = new QHBoxLayout(window.get());
  // The window is the parent and deletes the page. It is declared after the document, so it is
  // destroyed first and the page never outlives the texts it works on.
  page = new TextPage(document, ui, window.get());
  // As in the main window: the list on the left, outside the page.
  layout->addWidget(page->BrowseGrid());
  layout->addWidget(page, 1);
  QObject::connect(page, &TextPage::StatusPanelChanged,
                   [this](int panel, const QString& text) { status.emplace_back(panel, text); });
  QObject::connect(&document, &TextDocument::TextChanged, [this] { ++modifiedSignals; });
  window->resize(900, 500);
  window->show();
  // Qt gives a widget the keyboard focus only while its window is active, so this comes before
  // FocusList.
  QApplication::setActiveWindow(window.get());
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  FocusList();
}

// The clipboard belongs to the whole process, so a text copied in one test would otherwise still
// be there in the next.
TextPageTest::~TextPageTest() {
  QApplication::clipboard()->clear();
}

void TextPageTest::UseProduct(std::uint8_t productIndex) {
  ArrangeTexts(document, [productIndex](TTdTexts& arranged) { arranged.SetProduct(productIndex); });
  page->ApplyProduct();
}

// A scratch collection with the document's line width turns the edit-form text into a message, and
// that message is then stored at `index`.
void TextPageTest::PutText(int index, std::string_view editText) {
  TTdTexts scratch(ui, catalog);
  scratch.SetProduct(scratch.ProductIndex, texts.LineWidth);
  scratch.AddText(editText);
  ArrangeTexts(document,
               [&](TTdTexts& arranged) { arranged.SetText(index, scratch.Items(0).Message); });
  page->Reload();
}

std::string TextPageTest::EditLine(int index, int line) const {
  return texts.GetEditLine(index, line);
}

static QPoint CellCentre(TextListGrid& grid, int row, int column) {
  const QModelIndex index = grid.TextModel().index(row - 1, column);
  // Scrolling comes first because visualRect gives viewport coordinates for the current scroll
  // position.
  grid.scrollTo(index);
  return grid.visualRect(index).center();
}

void TextPageTest::ClickCell(int row, int column) {
  TextListGrid& grid = *page->BrowseGrid();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, column));
}

void TextPageTest::DoubleClickCell(int row, int column) {
  TextListGrid& grid = *page->BrowseGrid();
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, column));
}

void TextPageTest::FocusList() {
  page->BrowseGrid()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
}

void TextPageTest::EnterBox() {
  TextEditBox& box = page->Memo1();
  QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
  // A failed ASSERT returns from this helper only; the calling test runs on.
  ASSERT_TRUE(page->BoxEditing());
  box.moveCursor(QTextCursor::Start);
}

void TextPageTest::Key(QWidget& target, int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(&target, static_cast<Qt::Key>(key), modifiers);
}

void TextPageTest::Type(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(&page->Memo1(), c.toLatin1());
    } else {
      // A letter of another script or a dead-key composition: no key code, only text.
      QTest::sendKeyEvent(QTest::Click, &page->Memo1(), Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
    }
  }
}

QString TextPageTest::BoxText() const {
  return page->Memo1().toPlainText();
}

QString TextPageTest::Caret() const {
  return QStringLiteral("%1:%2").arg(page->CaretLine() + 1).arg(page->CaretColumn() + 1);
}

QImage TextPageTest::GrabCell(int row, int column) const {
  TextListGrid& grid = *page->BrowseGrid();
  const QModelIndex index = grid.TextModel().index(row - 1, column);
  grid.scrollTo(index);
  return grid.viewport()->grab(grid.visualRect(index)).toImage();
}

bool IsGreenish(QRgb pixel) {
  return qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40;
}

bool IsBluish(QRgb pixel) {
  return qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 60;
}

// The three channels must sum to less than 270, so pure blue, at 255, counts as dark as well as
// bluish.
bool IsDark(QRgb pixel) {
  return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 90;
}

int CountPixels(const QImage& image, bool (*test)(QRgb), QRect area) {
  // An area wholly outside the image becomes empty here and counts 0 pixels.
  area = area.isEmpty() ? image.rect() : area.intersected(image.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      count += test(image.pixel(x, y)) ? 1 : 0;
    }
  }
  return count;
}

} // namespace dz::test
