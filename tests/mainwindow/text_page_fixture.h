#pragma once

// A text page in a window of its own, over a collection and scripted UI services, with
// the key and mouse helpers the page tests share.

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/text_page.h"
#include "support/scripted_ui.h"
#include "texts/td_texts.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>

class QWidget;

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace dz::test {

// The test program's application object, made safely for simulated input.
void EnsureTestApp();

class TextPageTest : public ::testing::Test {
protected:
  TextPageTest();
  ~TextPageTest() override;

  // Switches the collection to `productIndex` with that model's line width.
  void UseProduct(std::uint8_t productIndex);
  // Puts an edit-form text (see AddText) at `index`.
  void PutText(int index, std::string_view editText);
  std::string EditLine(int index, int line) const;

  // Rows as BrowseGridSelectCell counts them: row 1 is text 0.
  void ClickCell(int row, int column);
  void DoubleClickCell(int row, int column);
  void FocusList();
  void EnterBox(); // clicks into the box at its start
  void Key(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Type(const QString& text); // into the focused box
  QString BoxText() const;
  // Where the caret sits, as "line:column" counted from 1.
  QString Caret() const;

  // The rendered picture of one cell of the list.
  QImage GrabCell(int row, int column) const;

  ScriptedUi ui;
  const NationalStringList catalog{};
  // The page changes the texts through a document, as in the main window.
  TextDocument document{ui, catalog};
  const TTdTexts& texts = document.Texts();
  std::unique_ptr<QWidget> window;
  TextPage* page = nullptr;
  std::vector<std::pair<int, QString>> status;
  int modifiedSignals = 0;
};

// Pixels of a kind of colour, told apart robustly against antialiasing.
bool IsGreenish(QRgb pixel);
bool IsBluish(QRgb pixel);
bool IsDark(QRgb pixel);
// Counts the pixels of `image` in `area` (the whole image when empty) that `test` accepts.
int CountPixels(const QImage& image, bool (*test)(QRgb), QRect area = QRect());

} // namespace dz::test
