// Find and replace on the real main window, driven from the keyboard as a person would:
// the bar opens below the list, F3 and Shift+F3 walk the matches, and digits that the
// equipment or the clock fill in are never matched or changed.

#include "form_fixture.h"

#include "language/national_strings.h"
#include "mainwindow/find_bar.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace dz::test {
namespace {

class FindReplaceTest : public FormFixture {
protected:
  FindReplaceTest() {
    // Texts 0 to 4; "#1" is a variable digit and "^1^2" are time/date digits.
    const auto file = TextFile(
        "find.txt", {"Tank 1 low", "Pump", "tank #1 full", "^1^2 TANK", "tank tank tank tank"});
    Start({file.string()});
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Page().BrowseGrid()->setFocus(Qt::OtherFocusReason);
  }

  TextPage& Page() { return form->GetTextPage(); }
  FindBar& Bar() { return *form->findChild<FindBar*>("FindBar"); }
  // A key through the application to whatever has the focus, shortcuts included.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  void Find(const QString& needle) {
    Key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), needle);
  }
  int ShownText() { return Page().CurrentTextIndex(); }
  QString Selected() { return Page().Memo1().textCursor().selectedText(); }
  QString Note() { return form->findChild<QLabel*>("StatusPanel2")->text(); }
  QString Text(const char* key) { return QString::fromStdString(catalog.Lookup(key)); }
};

TEST_F(FindReplaceTest, CtrlFOpensTheBarAndF3WalksTheMatchesWrappingWithANote) {
  EXPECT_FALSE(Bar().isVisible());
  Find("tank");
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Bar().findChild<QLineEdit*>("EditFindText"));
  EXPECT_FALSE(Bar().findChild<QWidget*>("ReplaceRow")->isVisible());

  std::vector<int> shown;
  for (int i = 0; i < 7; ++i) {
    Key(Qt::Key_F3);
    shown.push_back(ShownText());
    if (i == 0) {
      EXPECT_EQ(Selected(), "Tank");
    }
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 2, 3, 4, 4, 4, 4}));
  Key(Qt::Key_F3);
  EXPECT_EQ(ShownText(), 0);
  EXPECT_EQ(Note(), Text("sFindWrapped"));
  Key(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(ShownText(), 4);
  EXPECT_EQ(Note(), Text("sFindWrapped"));
  Key(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(ShownText(), 4);
  EXPECT_EQ(Note(), "");

  Key(Qt::Key_Escape);
  EXPECT_FALSE(Bar().isVisible());
}

TEST_F(FindReplaceTest, DigitsAreNeverMatchedAndTheCaseOptionHolds) {
  struct Case {
    const char* needle;
    bool matchCase;
    std::vector<int> found; // the texts F3 shows, in order, until it comes round again
  };
  const std::vector<Case> cases = {
      {"1", false, {0}}, // the variable 1 of text 2 and the clock digit of text 3 are no "1"
      {"#1", false, {}}, // the edit form's escape is not a character of the text
      {"12", false, {}}, {"TANK", true, {3}}, {"tank #", false, {}}, {"k 1", false, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle);
    Find(c.needle);
    Bar().findChild<QCheckBox*>("ChkBoxMatchCase")->setChecked(c.matchCase);
    Page().BrowseGridSelectCell(1, 1);
    std::vector<int> found;
    ui.beeps = 0;
    for (std::size_t i = 0; i <= c.found.size(); ++i) {
      Key(Qt::Key_F3);
      if (ui.beeps == 0 && i < c.found.size()) {
        found.push_back(ShownText());
      }
    }
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(ui.beeps > 0, c.found.empty());
    if (c.found.empty()) {
      EXPECT_TRUE(Note().endsWith(c.needle)) << Note().toStdString();
    }
  }
  EXPECT_FALSE(form->Document().Unsaved());
}

TEST_F(FindReplaceTest, ReplaceAllChangesNormalCharactersWithinTheLineWidthAndSaysHowMany) {
  Key(Qt::Key_H, Qt::ControlModifier);
  ASSERT_TRUE(Bar().findChild<QWidget*>("ReplaceRow")->isVisible());
  QTest::keyClicks(QApplication::focusWidget(), "tank");
  Bar().findChild<QLineEdit*>("EditReplaceText")->setText("reservoir");
  QTest::mouseClick(Bar().findChild<QPushButton*>("ButtonReplaceAll"), Qt::LeftButton);

  const TTdTexts& texts = form->Texts();
  EXPECT_EQ(texts.GetEditLine(0, 0), "reservoir 1 low");
  EXPECT_EQ(texts.GetEditLine(2, 0), "reservoir #1 full");
  EXPECT_EQ(texts.GetEditLine(3, 0), "^1^2 reservoir");
  EXPECT_EQ(texts.GetEditLine(4, 0), "tank tank tank tank"); // 39 characters would not fit in 20
  EXPECT_TRUE(form->Document().Unsaved());
  EXPECT_EQ(Note().toStdString(), catalog.LookupFormat("sReplacedCount", {3LL, 1LL}));
  EXPECT_EQ(Page().Memo1().toPlainText().section('\n', 0, 0), "reservoir 1 low");
}

TEST_F(FindReplaceTest, ReplaceFirstShowsTheMatchThenReplacesItAndMovesOn) {
  Key(Qt::Key_H, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "TANK");
  auto* replacement = Bar().findChild<QLineEdit*>("EditReplaceText");
  replacement->setText("Silo");
  replacement->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Return);
  EXPECT_EQ(ShownText(), 0);
  EXPECT_EQ(form->Texts().GetLine(0, 0), "Tank 1 low");
  Key(Qt::Key_Return);
  EXPECT_EQ(form->Texts().GetLine(0, 0), "Silo 1 low");
  EXPECT_EQ(ShownText(), 2);
  EXPECT_EQ(Selected(), "tank");
  EXPECT_TRUE(form->Document().Unsaved());
}

// A normal "^" cannot be kept in a text file, so a replacement that holds one is refused
// as typing one into the box is, by Replace All and by Replace alike; so is a character the
// display cannot show ("€" is in the window's code page only, "█" in the display's only).
// The hint names where it would have gone: the first "Tank", at the start of text 0.
TEST_F(FindReplaceTest, AReplacementTheTextsCannotKeepIsRefusedWithTheHint) {
  Key(Qt::Key_H, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "tank");
  auto* replacement = Bar().findChild<QLineEdit*>("EditReplaceText");
  const auto quoted = [this](const char* character) {
    return catalog.LookupFormat("sCharacterQuoted", {std::string{character}});
  };
  const auto at = [this, quoted](long long column, const char* character,
                                 const std::string& reason) {
    return catalog.LookupFormat("sUndisplayableAt",
                                {std::string{"000"}, 1LL, column, quoted(character), reason});
  };
  const std::pair<const char*, std::string> cases[] = {
      {"up^down", at(3, "^", catalog.Lookup("sCaretRefused"))},
      {"5 \u20AC",
       at(3, "\u20AC", catalog.LookupFormat("sUndisplayableMissing", {quoted("\u20AC")}))},
      {"\u2588",
       at(1, "\u2588", catalog.LookupFormat("sUndisplayableMissing", {quoted("\u2588")}))},
      {"Ma\u00DF", at(3, "\u00DF", catalog.Lookup("sUndisplayableSharpS"))},
      {"20\u00B0",
       at(3, "\u00B0", catalog.LookupFormat("sUndisplayableDigit", {quoted("\u00B0")}))}};
  int beeps = 0;
  for (const auto& [text, hintText] : cases) {
    SCOPED_TRACE(text);
    const QString hint = QString::fromStdString(hintText);
    replacement->setText(QString::fromUtf8(text));
    QTest::mouseClick(Bar().findChild<QPushButton*>("ButtonReplaceAll"), Qt::LeftButton);
    EXPECT_EQ(Note(), hint);
    form->findChild<QLabel*>("StatusPanel2")->clear();
    replacement->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(Note(), hint);

    EXPECT_EQ(form->Texts().GetEditLine(0, 0), "Tank 1 low");
    EXPECT_EQ(form->Texts().GetEditLine(4, 0), "tank tank tank tank");
    EXPECT_FALSE(form->Document().Unsaved());
    EXPECT_EQ(ui.beeps, beeps += 3);
  }
}

} // namespace
} // namespace dz::test
