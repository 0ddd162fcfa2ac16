// The main window for people who read it in another palette or through a screen reader:
// the digit colours stay readable on the backgrounds they are drawn on, in a light and a
// dark palette switched while the window runs, and every control has a name that
// assistive tools can read, in the interface's language.

#include "form_fixture.h"

#include "dialogs/clock_dialog.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/digit_button.h"
#include "mainwindow/kind_colors.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "mainwindow/text_page_fonts.h"
#include "texts/td_texts.h"
#include "widgets/options_form.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dz::test {
namespace {

// The palette of GNOME's dark theme as Qt's gtk3 platform theme hands it over.
QPalette DarkPalette() {
  QPalette dark;
  const auto set = [&dark](QPalette::ColorRole role, const char* colour) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      dark.setColor(group, role, QColor(QLatin1String(colour)));
    }
  };
  set(QPalette::Window, "#353535");
  set(QPalette::WindowText, "#eeeeec");
  set(QPalette::Base, "#2d2d2d");
  set(QPalette::AlternateBase, "#353535");
  set(QPalette::Text, "#eeeeec");
  set(QPalette::Button, "#353535");
  set(QPalette::ButtonText, "#eeeeec");
  set(QPalette::Highlight, "#15539e");
  set(QPalette::HighlightedText, "#ffffff");
  return dark;
}

struct PaletteCase {
  const char* name;
  QPalette (*palette)();
};

const PaletteCase kPalettes[] = {
    {"light", [] { return QApplication::style()->standardPalette(); }},
    {"dark", DarkPalette},
};

class FormReadabilityTest : public FormFixture {
protected:
  FormReadabilityTest() {
    WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-72\"\n");
    Start({TextFile("texts.txt", {"FIRST", "SECOND", "", "Tank #1#2 l"}).string()});
    ShowActive();
  }
  ~FormReadabilityTest() override {
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  TextEditBox& Box() { return form->GetTextPage().Memo1(); }
  TextListGrid& List() { return *form->GetTextPage().BrowseGrid(); }
  QList<DigitButton*> DigitButtons() { return form->findChildren<DigitButton*>(); }
};

void ExpectReadable(const QColor& text, const QColor& background, const std::string& what) {
  EXPECT_GE(ContrastRatio(text, background), kReadableContrast)
      << what << ": " << text.name().toStdString() << " on " << background.name().toStdString();
}

// The shade keeps the documented hue: green stays green and blue stays blue.
void ExpectHueOf(const QColor& shade, const QColor& documented, const std::string& what) {
  EXPECT_NEAR(shade.toHsl().hslHueF(), documented.toHsl().hslHueF(), 0.02) << what;
}

TEST_F(FormReadabilityTest, DigitColoursAreReadableInLightAndDarkPalettesSwitchedWhileRunning) {
  for (const PaletteCase& paletteCase : kPalettes) {
    SCOPED_TRACE(paletteCase.name);
    QApplication::setPalette(paletteCase.palette());
    QApplication::processEvents();

    ASSERT_EQ(DigitButtons().size(), 36);
    for (DigitButton* button : DigitButtons()) {
      const std::string what = button->objectName().toStdString();
      const QPalette& colours = button->palette();
      ExpectReadable(button->CaptionColor(), colours.color(QPalette::Window), what);
      ExpectReadable(button->CaptionColor(), colours.color(QPalette::Button), what);
    }

    const QPalette& list = List().palette();
    for (const int kind : {ckVariable, ckTimeDate}) {
      const QColor shade =
          ScreenKindColor(kind, list.color(QPalette::Text), list.color(QPalette::Base));
      ExpectReadable(shade, list.color(QPalette::Base), "list");
      ExpectHueOf(shade, KindColor(kind, Qt::black), "list");
    }

    // The box at rest (the lit display) and while it edits a text.
    for (const bool editing : {false, true}) {
      if (editing) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), &Box());
      }
      const QColor background = Box().palette().color(QPalette::Base);
      const std::string what = editing ? "editing box" : "resting box";
      ExpectReadable(Box().NormalColor(), background, what);
      for (const int kind : {ckVariable, ckTimeDate}) {
        ExpectReadable(Box().ShownKindColor(kind), background, what);
        ExpectHueOf(Box().ShownKindColor(kind), KindColor(kind, Qt::black), what);
      }
    }
    QTest::keyClick(&Box(), Qt::Key_Escape);
  }
}

// A view that highlights its selected rows: digits stay readable on the highlight.
TEST_F(FormReadabilityTest, RowDigitsAreReadableOnTheSelectionHighlight) {
  for (const PaletteCase& paletteCase : kPalettes) {
    SCOPED_TRACE(paletteCase.name);
    const QPalette palette = paletteCase.palette();
    for (const bool selected : {false, true}) {
      const QColor background = palette.color(selected ? QPalette::Highlight : QPalette::Base);
      for (const int kind : {ckVariable, ckTimeDate}) {
        const QColor shade = RowKindColor(kind, palette, selected);
        ExpectReadable(shade, background, selected ? "selected row" : "row");
        ExpectHueOf(shade, KindColor(kind, Qt::black), "row");
      }
      EXPECT_EQ(RowKindColor(ckNormal, palette, selected),
                palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
  }
}

// What a reader sees of glyphs drawn in `area` of `image`: the contrast between the area's
// most common colour, its background, and the pixel that stands out from it most, a
// glyph's stroke where it covers a whole pixel.
struct Drawn {
  QColor background;
  QColor glyph;
  double contrast = 0;
};

Drawn DrawnContrast(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  Drawn drawn;
  if (counts.empty()) {
    return drawn;
  }
  drawn.background =
      QColor(std::max_element(counts.begin(), counts.end(), [](const auto& one, const auto& other) {
               return one.second < other.second;
             })->first);
  for (const auto& [rgb, count] : counts) {
    const double contrast = ContrastRatio(QColor(rgb), drawn.background);
    if (contrast > drawn.contrast) {
      drawn.contrast = contrast;
      drawn.glyph = QColor(rgb);
    }
  }
  return drawn;
}

std::string Describe(const Drawn& drawn) {
  return drawn.glyph.name().toStdString() + " on " + drawn.background.name().toStdString();
}

// The digit buttons as the style draws them on the page, in the palette's own shades of
// the page and the buttons: every caption reaches the contrast on what is behind it.
TEST_F(FormReadabilityTest, DigitButtonCaptionsAreReadableOnTheDrawnPage) {
  for (const PaletteCase& paletteCase : kPalettes) {
    SCOPED_TRACE(paletteCase.name);
    QApplication::setPalette(paletteCase.palette());
    QApplication::processEvents();
    const QImage window = form->grab().toImage();
    int measured = 0;
    for (DigitButton* button : DigitButtons()) {
      if (!button->isVisible() || !button->isEnabled()) {
        continue;
      }
      const QRect area(button->mapTo(form.get(), QPoint(0, 0)), button->size());
      const Drawn drawn = DrawnContrast(window, area);
      EXPECT_GE(drawn.contrast, kReadableContrast)
          << button->objectName().toStdString() << ": " << Describe(drawn);
      ++measured;
    }
    EXPECT_GT(measured, 20);
  }
}

// A selected row of the differences window: its time/date and variable digits, drawn on
// the highlight, reach the contrast as the main list's do.
TEST_F(FormReadabilityTest, DigitsOfASelectedDifferenceAreReadableAsDrawn) {
  TTdTexts display(ui, catalog);
  display.SetProduct(form->Texts().ProductIndex);
  display.AddText("^1^2^3^4^5^6^7^8\r#1#2#3#4#5#6#7#8");
  auto differences = std::make_unique<DifferencesDialog>(catalog, form.get());
  for (const PaletteCase& paletteCase : kPalettes) {
    SCOPED_TRACE(paletteCase.name);
    QApplication::setPalette(paletteCase.palette());
    differences->ShowDifferences(form->Texts(), display);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(differences.get()));
    QTableWidget& list = differences->List();
    ASSERT_GE(list.rowCount(), 2);
    for (const int row : {0, 1}) {
      for (const bool selected : {false, true}) {
        list.clearSelection();
        if (selected) {
          list.selectRow(row);
        }
        QApplication::processEvents();
        const QImage drawn = list.viewport()->grab().toImage();
        // The display's side of the row: only digits, drawn in their kind's colour.
        const QRect cell = list.visualRect(list.model()->index(row, 3)).adjusted(2, 2, -2, -2);
        const Drawn seen = DrawnContrast(drawn, cell);
        EXPECT_GE(seen.contrast, kReadableContrast)
            << "row " << row << (selected ? " selected: " : ": ") << Describe(seen);
      }
    }
  }
}

// The box's digits keep their kind whatever colour the palette gives them: the colour
// only shows the kind, so a palette change never turns a digit into a normal character.
TEST_F(FormReadabilityTest, ABoxDigitKeepsItsKindAcrossAPaletteChange) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), &Box());
  QTest::keyClick(&Box(), Qt::Key_End);
  QTest::keyClick(&Box(), Qt::Key_7, Qt::ShiftModifier | Qt::ControlModifier);
  QApplication::setPalette(DarkPalette());
  QApplication::processEvents();
  QTest::keyClick(&Box(), Qt::Key_Return);
  EXPECT_EQ(form->Texts().GetEditLine(0, 0), "FIRST#7");
}

bool IsInteractive(QAccessible::Role role) {
  switch (role) {
  case QAccessible::PushButton:
  case QAccessible::CheckBox:
  case QAccessible::RadioButton:
  case QAccessible::ComboBox:
  case QAccessible::EditableText:
  case QAccessible::Table:
  case QAccessible::List:
  case QAccessible::PageTab:
  case QAccessible::SpinBox:
  case QAccessible::Slider:
  case QAccessible::ButtonMenu:
  case QAccessible::ButtonDropDown:
    return true;
  default:
    return false;
  }
}

struct Walk {
  int interactive = 0;
  std::vector<std::string> nameless; // "role objectName"
};

// Every visible interactive object under `object`, counted, and those without a name.
void CollectNameless(QAccessibleInterface* object, Walk& walk, int depth) {
  if (object == nullptr || depth > 12 || object->state().invisible) {
    return;
  }
  if (IsInteractive(object->role())) {
    ++walk.interactive;
    if (object->text(QAccessible::Name).trimmed().isEmpty()) {
      const QObject* owner = object->object();
      walk.nameless.push_back(std::to_string(object->role()) + " " +
                              (owner != nullptr ? owner->objectName().toStdString() : "?"));
    }
  }
  // A table's cells are checked on their own; walking 200 rows of them adds nothing.
  if (object->role() == QAccessible::Table) {
    return;
  }
  for (int child = 0; child < object->childCount(); ++child) {
    CollectNameless(object->child(child), walk, depth + 1);
  }
}

TEST_F(FormReadabilityTest, NoControlIsNamelessToAssistiveTools) {
  form->findChild<QAction*>("EditReplace")->trigger(); // the find bar with its replace row
  for (const char* tab : {"TabText", "TabProperties"}) {
    SCOPED_TRACE(tab);
    auto* pages = form->findChild<QTabWidget*>("PageControl1");
    pages->setCurrentWidget(form->findChild<QWidget*>(tab));
    Walk walk;
    CollectNameless(QAccessible::queryAccessibleInterface(form.get()), walk, 0);
    // The find bar's, the tool bar's and the page's controls at least.
    EXPECT_GT(walk.interactive, 12);
    EXPECT_TRUE(walk.nameless.empty()) << ::testing::PrintToString(walk.nameless);
  }
}

// The windows that take their words when shown: the preferences, the clock window and the
// differences list. (The transfer and detection windows and the About box take theirs when
// they run.)
TEST_F(FormReadabilityTest, NoControlOfTheOtherWindowsIsNameless) {
  std::vector<std::unique_ptr<QWidget>> windows;
  windows.push_back(std::make_unique<TOptionsForm>(catalog, ui, form.get()));
  windows.push_back(std::make_unique<TClockDialog>(ui, catalog, form.get()));
  auto differences = std::make_unique<DifferencesDialog>(catalog, form.get());
  TTdTexts display(ui, catalog);
  display.SetProduct(form->Texts().ProductIndex);
  display.SetLine(0, 0, "OTHER");
  differences->ShowDifferences(form->Texts(), display);
  windows.push_back(std::move(differences));
  for (const std::unique_ptr<QWidget>& window : windows) {
    SCOPED_TRACE(window->metaObject()->className());
    window->show();
    Walk walk;
    CollectNameless(QAccessible::queryAccessibleInterface(window.get()), walk, 0);
    EXPECT_GT(walk.interactive, 0);
    EXPECT_TRUE(walk.nameless.empty()) << ::testing::PrintToString(walk.nameless);
    window->hide();
  }
}

TEST_F(FormReadabilityTest, DigitButtonsAndTextCellsSayWhatTheyHold) {
  const auto nameOf = [this](const char* name) {
    return form->findChild<QWidget*>(name)->accessibleName().toStdString();
  };
  EXPECT_EQ(nameOf("spdVariable7"), "Variable digit 7");
  EXPECT_EQ(nameOf("spdTimerVar2"), "Time/date digit 2, hours, ones");
  EXPECT_EQ(nameOf("spdTimerVar2c"), "Time/date digit 2, hours, ones");

  // A text cell: its number, its lines, and how many digits of each kind it holds.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&List());
  QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
  ASSERT_NE(cells, nullptr);
  QAccessibleInterface* cell = cells->cellAt(3, 1);
  ASSERT_NE(cell, nullptr);
  const std::string name = cell->text(QAccessible::Name).toStdString();
  EXPECT_TRUE(name.starts_with("Text 3: Tank 12 l")) << name;
  EXPECT_EQ(cell->text(QAccessible::Description).toStdString(),
            "2 variable digits, 0 time/date digits");
}

// The widest model's 24-character line, whole in the first window's list at any scale:
// the list's width comes from its font, never from fixed pixels.
class WidestLineTest : public FormFixture {
protected:
  WidestLineTest() {
    WriteSettings("\"ComPort\"=dword:00000000\n\"ProductType\"=\"VEK-91\"\n");
    Start({TextFile("wide.txt", {kLine}, kVek91).string()});
    ShowActive();
  }

  static constexpr const char* kLine = "ABCDEFGHIJKLMNOPQRSTUVWX";
  static constexpr std::uint8_t kVek91 = 45;
};

TEST_F(WidestLineTest, AWholeLineShowsInTheList) {
  ASSERT_EQ(form->Texts().GetLine(0, 0), kLine);
  TextListGrid& list = *form->GetTextPage().BrowseGrid();
  const int lineWidth = QFontMetrics(ListTextFont()).horizontalAdvance(QLatin1String(kLine));
  EXPECT_GE(list.columnWidth(1), lineWidth);
  EXPECT_GE(list.viewport()->width(), list.columnViewportPosition(1) + list.columnWidth(1));
}

} // namespace
} // namespace dz::test
