// The digit buttons and their shortcuts, and the alarm and print switches.

#include "support/qt_arranged_texts.h"
#include "text_page_fixture.h"

#include "mainwindow/digit_buttons.h"
#include "mainwindow/digit_keys.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

namespace dz::test {
namespace {

// These are product codes handed to UseProduct, and the notes beside them are relied on by the
// tests below: one that needs a disabled digit takes kVek70, one that needs both kinds takes
// kVek72. EnabledControlsFollowTheModel checks the notes themselves.
constexpr std::uint8_t kVek70 = 5;   // neither kind of digit
constexpr std::uint8_t kVek71 = 6;   // variable digits only
constexpr std::uint8_t kVek72 = 9;   // both, alarm, no print
constexpr std::uint8_t kVek72P = 13; // both, alarm and print

using DigitButtonsTest = TextPageTest;

// A key press as a keyboard sends it: with Shift held, a US or German keyboard gives the
// digit key's symbol as key and text, and only the scan code names the physical key.
void PressKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers, const QString& text,
              quint32 scanCode) {
  // The events are built by hand because the scan code has to travel with them. The two zeros are
  // the native virtual key and the native modifiers.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
  // sendEvent delivers at once, so the events can live on the stack and their effect is there when
  // PressKey returns.
  QApplication::sendEvent(&target, &press);
  QApplication::sendEvent(&target, &release);
}

TEST_F(DigitButtonsTest, ButtonsInsertColouredDigitsOnlyWhileTheBoxEdits) {
  UseProduct(kVek72);
  // The model offers variable digits, so the button is enabled and only the box not editing can
  // keep the digit out. The expected "\n" is two empty lines.
  page->Digits().VariableButton(5)->click();
  EXPECT_EQ(BoxText(), "\n");

  EnterBox();
  Type(QStringLiteral("T"));
  page->Digits().VariableButton(0xA)->click();
  page->Digits().TimeDateButton(3, true)->click();
  page->Digits().TimeDateButton(2, false)->click();
  Type(QStringLiteral("x"));
  // The x typed after the clicks must land in the box, so no click may have moved the focus.
  EXPECT_TRUE(page->Memo1().hasFocus());
  FocusList();
  // A variable digit reads back as # and its code, a time/date digit as ^ and its code. Both rows
  // of time/date buttons insert the same kind: the second argument chooses the row only.
  EXPECT_EQ(EditLine(0, 0), "T#A^3^2x");
}

TEST_F(DigitButtonsTest, ShortcutsInsertDigitsAsTheKeyboardSendsThem) {
  UseProduct(kVek72);
  EnterBox();
  const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
  TextEditBox& box = page->Memo1();
  // The scan codes used for the number keys lie nine above the digit, so 10 is 1, 14 is 5 and 16
  // is 7. Shift+Ctrl asks for a variable digit, Ctrl alone for a time/date digit.
  PressKey(box, Qt::Key_Exclam, shiftCtrl, QStringLiteral("!"), 10); // Shift+Ctrl+1
  PressKey(box, Qt::Key_Slash, shiftCtrl, QStringLiteral("/"), 16);  // German Shift+Ctrl+7
  PressKey(box, Qt::Key_F, shiftCtrl, QStringLiteral("F"), 41);      // Shift+Ctrl+F
  PressKey(box, Qt::Key_5, Qt::ControlModifier, QString(), 14);      // Ctrl+5
  PressKey(box, Qt::Key_Ampersand, Qt::ControlModifier, QStringLiteral("&"), 16); // AZERTY 7
  Type(QStringLiteral("n"));
  FocusList();
  EXPECT_EQ(EditLine(0, 0), "#1#7#F^5^7n");
}

TEST_F(DigitButtonsTest, ShortcutsOfDigitsTheModelLacksInsertNothing) {
  UseProduct(kVek70);
  EnterBox();
  PressKey(page->Memo1(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("A"),
           38);
  PressKey(page->Memo1(), Qt::Key_5, Qt::ControlModifier, QString(), 14);
  // Neither the digit nor the pressed character may reach the box, and the refusal is silent.
  EXPECT_EQ(BoxText(), "\n");
  EXPECT_EQ(ui.beeps, 0);
}

// Where the platform gives no scan code, the shifted symbol is read back through the
// layout's own table.
TEST(DigitKeys, HandlerEntriesByKeyScanCodeAndLayout) {
  const unsigned shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
  struct Case {
    // In the rows below, the press holds the key, the modifiers, the scan code (0 for none) and
    // whether the layout is German.
    DigitKeyPress press;
    bool variables;
    bool timeDate;
    // Variable digits take entries 0 to 15 and time/date digits 16 to 25, so Shift+Ctrl+C gives 12
    // and Ctrl+9 gives 16 + 9 = 25. An empty value means the press is no digit shortcut.
    std::optional<int> entry;
  };
  // The same ampersand gives 7 or 6 depending on the layout flag. A kind the model lacks gives
  // nothing, with no fallback to the other kind, and Alt rules a shortcut out while the keypad
  // modifier does not. The last row has a usable scan code but no modifier, so it stays ordinary
  // typing.
  const Case cases[] = {
      {{Qt::Key_7, shiftCtrl, 0, false}, true, true, 7},
      {{Qt::Key_C, shiftCtrl, 0, false}, true, true, 12},
      {{Qt::Key_Ampersand, shiftCtrl, 0, false}, true, true, 7}, // US Shift+7
      {{Qt::Key_Ampersand, shiftCtrl, 0, true}, true, true, 6},  // German Shift+6
      {{Qt::Key_Slash, shiftCtrl, 0, true}, true, true, 7},      // German Shift+7
      {{Qt::Key_Equal, shiftCtrl, 0, true}, true, true, 0},      // German Shift+0
      {{Qt::Key_Exclam, shiftCtrl, 0, false}, false, true, std::nullopt},
      {{0x0424, shiftCtrl, 41, false}, true, true, 15}, // Cyrillic layout, F key
      {{Qt::Key_9, Qt::ControlModifier, 0, false}, true, true, 25},
      {{Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier, 0, false}, true, true, 25},
      {{Qt::Key_9, Qt::ControlModifier, 0, false}, true, false, std::nullopt},
      {{Qt::Key_B, Qt::ControlModifier, 0, false}, true, true, std::nullopt},
      {{Qt::Key_9, Qt::ControlModifier | Qt::AltModifier, 0, false}, true, true, std::nullopt},
      {{Qt::Key_9, shiftCtrl | Qt::AltModifier, 0, false}, true, true, std::nullopt},
      {{Qt::Key_G, shiftCtrl, 0, false}, true, true, std::nullopt},
      {{Qt::Key_5, Qt::NoModifier, 14, false}, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.press.key << " modifiers " << c.press.modifiers);
    EXPECT_EQ(DigitHandlerEntry(c.press, c.variables, c.timeDate), c.entry);
  }
}

TEST_F(DigitButtonsTest, KeypadAndTimeDateRowsAreLaidOutByCode) {
  const DigitButtons& digits = page->Digits();
  // Positions are relative to the parent widget and y grows downwards, so a smaller y means higher
  // up.
  const auto at = [](const QToolButton* button) { return button->pos(); };
  // F E D C on top, 3 2 1 0 at the bottom.
  EXPECT_EQ(at(digits.VariableButton(0xF)).y(), at(digits.VariableButton(0xC)).y());
  EXPECT_LT(at(digits.VariableButton(0xF)).x(), at(digits.VariableButton(0xE)).x());
  EXPECT_LT(at(digits.VariableButton(0xF)).y(), at(digits.VariableButton(0xB)).y());
  // Codes in one column differ by four: F, B, 7, 3.
  EXPECT_EQ(at(digits.VariableButton(3)).x(), at(digits.VariableButton(0xF)).x());
  EXPECT_LT(at(digits.VariableButton(7)).y(), at(digits.VariableButton(3)).y());
  // Codes 9 down to 0 from left to right, the clock captions above the codes.
  EXPECT_LT(at(digits.TimeDateButton(9, false)).x(), at(digits.TimeDateButton(0, false)).x());
  EXPECT_EQ(at(digits.TimeDateButton(4, true)).x(), at(digits.TimeDateButton(4, false)).x());
  EXPECT_LT(at(digits.TimeDateButton(4, true)).y(), at(digits.TimeDateButton(4, false)).y());
  EXPECT_EQ(digits.TimeDateButton(9, true)->objectName(), "spdTimerVar9c");
  EXPECT_EQ(digits.VariableButton(0xA)->objectName(), "spdVariableA");
  // A button that took the focus on a mouse click would pull it out of the box, and digits go in
  // only while the box edits.
  EXPECT_EQ(digits.VariableButton(0xA)->focusPolicy(), Qt::NoFocus);
}

TEST_F(DigitButtonsTest, SwitchesFollowTheRowAndTickingDrawsTheIcon) {
  UseProduct(kVek72P);
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetAlarm(3, true); });
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetPrint(4, true); });
  // ClickCell counts rows from 1 and the texts count from 0, so row 4 shows text 3, the one with
  // the alarm.
  ClickCell(4, 1);
  EXPECT_TRUE(page->ChkBoxAcousticAlarm().isChecked());
  EXPECT_FALSE(page->ChkBoxPrint().isChecked());
  ClickCell(5, 1);
  EXPECT_FALSE(page->ChkBoxAcousticAlarm().isChecked());
  EXPECT_TRUE(page->ChkBoxPrint().isChecked());
  // Moving to another row unticks the box on screen, but that must not be written back as a
  // change: text 3 keeps its alarm and the document stays saved.
  EXPECT_TRUE(texts.GetAlarm(3));
  EXPECT_FALSE(document.Unsaved());

  ClickCell(13, 1);
  // Taken after the row is selected, so that the selection's own drawing cannot account for the
  // difference found later.
  const QImage before = GrabCell(13, TextListModel::kMarksColumn);
  QTest::mouseClick(&page->ChkBoxAcousticAlarm(), Qt::LeftButton);
  EXPECT_TRUE(texts.GetAlarm(12));
  EXPECT_TRUE(document.Unsaved());
  EXPECT_NE(GrabCell(13, TextListModel::kMarksColumn), before);
}

// Which switches and digit buttons each model offers.
TEST_F(DigitButtonsTest, EnabledControlsFollowTheModel) {
  struct Case {
    std::uint8_t product;
    bool alarm, print, variables, timeDate;
  };
  const Case cases[] = {
      {kVek70, false, false, false, false},       {kVek71, false, false, true, false},
      {kVek72, true, false, true, true},          {kVek72P, true, true, true, true},
      {7 /* VEK-71P */, false, true, true, true},
  };
  // One page goes through all the models in turn, so controls must also switch off again: the
  // alarm is enabled for kVek72P and disabled for the model after it.
  for (const Case& c : cases) {
    // The cast makes the trace print a number, as a std::uint8_t would be streamed as a character.
    SCOPED_TRACE(static_cast<int>(c.product));
    UseProduct(c.product);
    EXPECT_EQ(page->ChkBoxAcousticAlarm().isEnabled(), c.alarm);
    EXPECT_EQ(page->ChkBoxPrint().isEnabled(), c.print);
    for (int digit = 0; digit < 16; ++digit) {
      EXPECT_EQ(page->Digits().VariableButton(digit)->isEnabled(), c.variables);
    }
    for (int code = 0; code < 10; ++code) {
      EXPECT_EQ(page->Digits().TimeDateButton(code, true)->isEnabled(), c.timeDate);
      EXPECT_EQ(page->Digits().TimeDateButton(code, false)->isEnabled(), c.timeDate);
    }
  }
}

} // namespace
} // namespace dz::test
