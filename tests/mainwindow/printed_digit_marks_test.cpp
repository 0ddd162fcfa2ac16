// The marks that tell a printed digit from text once a black-and-white printer has turned
// the digits' colours into greys: painted on white, taken to grey, each kind keeps its shape.

#include "mainwindow/printed_digit_marks.h"
#include "support/qt_test_app.h"
#include "texts/td_message.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace dz::test {
namespace {

constexpr int kSize = 40;
constexpr int kInk = 200; // darker than this on a grey page is ink

// Where a mark of `kind` left ink on a white cell, once printed in greys.
struct Ink {
  bool top = false;
  bool bottom = false;
  bool left = false;
};

Ink MarkInk(int kind) {
  QImage page(kSize, kSize, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    PaintDigitMark(painter, QRectF(0, 0, kSize, kSize), kind);
  }
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  const auto dark = [&grey](int x, int y) { return qGray(grey.pixel(x, y)) < kInk; };
  const auto anyInRow = [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      if (dark(x, y)) {
        return true;
      }
    }
    return false;
  };
  // Between the top and bottom rows, where an underline leaves nothing.
  const auto anyInColumn = [&](int x) {
    for (int y = kSize / 4; y < kSize * 3 / 4; ++y) {
      if (dark(x, y)) {
        return true;
      }
    }
    return false;
  };
  return Ink{anyInRow(1), anyInRow(kSize - 2), anyInColumn(1)};
}

TEST(PrintedDigitMarks, EachKindKeepsItsShapeInGrey) {
  QtApp(); // fonts and painting need the application
  const struct {
    int kind;
    bool top, bottom, left;
  } cases[] = {
      {ckNormal, false, false, false},
      {ckVariable, false, true, false}, // underlined
      {ckTimeDate, true, true, true},   // boxed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const Ink ink = MarkInk(c.kind);
    EXPECT_EQ(ink.top, c.top);
    EXPECT_EQ(ink.bottom, c.bottom);
    EXPECT_EQ(ink.left, c.left);
  }
}

} // namespace
} // namespace dz::test
