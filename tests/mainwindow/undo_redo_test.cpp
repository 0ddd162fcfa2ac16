// Undo and redo on the real main window, driven from the keyboard as a person would: each
// kind of change to the texts is one step, Modified follows the history, and Ctrl+Z
// belongs to the box while it edits a text and to the collection otherwise.

#include "form_fixture.h"

#include "language/national_strings.h"
#include "mainwindow/find_bar.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <functional>
#include <tuple>

namespace dz::test {
namespace {

using Snapshot = std::vector<std::tuple<std::string, std::string, int>>;

class UndoRedoTest : public FormFixture {
protected:
  UndoRedoTest() {
    file = TextFile("undo.txt", {"Tank 1 low", "Pump", "tank full", "Valve", "Fan"}, 13);
    Start({file.string()});
    ShowActive();
    Grid().setFocus(Qt::OtherFocusReason);
  }

  TextPage& Page() { return form->GetTextPage(); }
  TextListGrid& Grid() { return *Page().BrowseGrid(); }
  QAction& Item(const char* name) { return *form->findChild<QAction*>(name); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }
  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void RedoY() { Key(Qt::Key_Y, Qt::ControlModifier); }
  void RedoShiftZ() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
  void SelectText(int index) {
    Grid().setFocus(Qt::OtherFocusReason);
    Page().BrowseGridSelectCell(1, index + 1);
  }
  // Opens the box on `index`, types `typed` at the start of line 1 and leaves it again.
  void EditText(int index, const QString& typed) {
    SelectText(index);
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), &Page().Memo1());
    QTest::keyClicks(&Page().Memo1(), typed);
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), &Grid());
  }
  Snapshot Texts() {
    Snapshot snapshot;
    for (int i = 0; i < 6; ++i) {
      snapshot.emplace_back(form->Texts().GetEditLine(i, 0), form->Texts().GetEditLine(i, 1),
                            form->Texts().TextFlags.at(static_cast<std::size_t>(i)));
    }
    return snapshot;
  }
  std::string UndoCaption(const char* key, long long number) {
    return catalog.LookupFormat("sUndoNamed", {catalog.LookupFormat(key, {number})});
  }

  std::filesystem::path file;
};

TEST_F(UndoRedoTest, EachKindOfChangeIsOneStepUndoneAndRedoneByItsShortcuts) {
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* key;
    long long number;
  };
  const std::vector<Case> cases = {
      {"edit", [this] { EditText(1, "Big "); }, "sUndoEditText", 1},
      {"cut",
       [this] {
         SelectText(0);
         Key(Qt::Key_X, Qt::ControlModifier);
       },
       "sUndoCutText", 0},
      {"paste",
       [this] {
         QApplication::clipboard()->setText(QStringLiteral("Silo 2\nempty"));
         SelectText(5);
         Key(Qt::Key_V, Qt::ControlModifier);
       },
       "sUndoPasteText", 5},
      {"delete",
       [this] {
         SelectText(3);
         Key(Qt::Key_Delete);
       },
       "sUndoDeleteText", 3},
      {"alarm",
       [this] {
         SelectText(2);
         Page().ChkBoxAcousticAlarm().click();
       },
       "sUndoAlarm", 2},
      {"print",
       [this] {
         SelectText(4);
         Page().ChkBoxPrint().click();
       },
       "sUndoPrint", 4},
      {"replace all",
       [this] {
         Key(Qt::Key_H, Qt::ControlModifier);
         QTest::keyClicks(QApplication::focusWidget(), "tank");
         form->findChild<QLineEdit*>("EditReplaceText")->setText("Silo");
         QTest::mouseClick(form->findChild<QPushButton*>("ButtonReplaceAll"), Qt::LeftButton);
         Grid().setFocus(Qt::OtherFocusReason); // in the bar, Ctrl+Z is the field's own
       },
       "sUndoReplaceAll", 1}, // text 0 was cut above: only text 2 holds "tank"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot before = Texts();
    c.change();
    const Snapshot after = Texts();
    ASSERT_NE(after, before);
    EXPECT_EQ(Item("UndoItem").text().toStdString(), UndoCaption(c.key, c.number));
    Undo();
    EXPECT_EQ(Texts(), before);
    EXPECT_TRUE(Item("RedoItem").isEnabled());
    RedoY();
    EXPECT_EQ(Texts(), after);
    Undo();
    RedoShiftZ();
    EXPECT_EQ(Texts(), after);
    EXPECT_FALSE(Item("RedoItem").isEnabled());
  }
  // Every step stays on the history: undoing them all gives back the file's texts.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Undo();
  }
  EXPECT_EQ(form->Texts().GetEditLine(0, 0), "Tank 1 low");
  EXPECT_EQ(form->Texts().GetEditLine(2, 0), "tank full");
  EXPECT_FALSE(form->Document().Unsaved());
  EXPECT_FALSE(Item("UndoItem").isEnabled());
}

TEST_F(UndoRedoTest, ModifiedFollowsTheHistoryAndTheCloseQuestionAgrees) {
  EXPECT_FALSE(form->Document().Unsaved());
  EditText(1, "A");
  SelectText(0);
  Key(Qt::Key_Delete);
  EXPECT_TRUE(form->Document().Unsaved());
  Undo();
  EXPECT_TRUE(form->Document().Unsaved());
  Undo();
  EXPECT_FALSE(form->Document().Unsaved());
  EXPECT_TRUE(form->close()); // nothing to save: no question
  EXPECT_TRUE(ui.questions.empty());

  ShowActive();
  Grid().setFocus(Qt::OtherFocusReason);
  RedoY();
  EXPECT_TRUE(form->Document().Unsaved());
  Key(Qt::Key_S, Qt::ControlModifier); // saved here: this is the new unmodified state
  EXPECT_FALSE(form->Document().Unsaved());
  EXPECT_NE(ReadFile(file).find("A"), std::string::npos);
  Undo();
  EXPECT_TRUE(form->Document().Unsaved());
  EXPECT_FALSE(form->close()); // asked, and the default answer cancels
  EXPECT_EQ(ui.questions.size(), 1U);
  RedoY();
  EXPECT_FALSE(form->Document().Unsaved());
}

TEST_F(UndoRedoTest, ASetupChoiceIsAStepOfTheSameHistory) {
  EditText(1, "A");
  QComboBox& light = form->GetPropertiesPage().CBLightLevel();
  const char before = form->Texts().SetupValue(kSetupLightLevel);
  const int picked = (light.currentIndex() + 1) % light.count();
  emit light.activated(picked); // a user's pick
  const char after = form->Texts().SetupValue(kSetupLightLevel);
  ASSERT_NE(after, before);
  EXPECT_EQ(Item("UndoItem").text().toStdString(),
            catalog.LookupFormat("sUndoNamed", {catalog.Lookup("sUndoSetup")}));
  Grid().setFocus(Qt::OtherFocusReason);
  Undo();
  EXPECT_EQ(form->Texts().SetupValue(kSetupLightLevel), before);
  EXPECT_NE(light.currentIndex(), picked); // the list shows the setup undone
  EXPECT_TRUE(form->Document().Unsaved());
  Undo();
  EXPECT_EQ(form->Texts().GetEditLine(1, 0), "Pump");
  EXPECT_FALSE(form->Document().Unsaved());
  form->GetTextPage().BrowseGrid()->setFocus(Qt::OtherFocusReason);
  RedoY();
  RedoY();
  EXPECT_EQ(form->Texts().SetupValue(kSetupLightLevel), after);
  EXPECT_EQ(light.currentIndex(), picked);
}

TEST_F(UndoRedoTest, NewAndOpenStartAFreshHistory) {
  SelectText(0);
  Key(Qt::Key_Delete);
  ASSERT_TRUE(Item("UndoItem").isEnabled());
  ui.answers.push_back(DialogButton::No);
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(Item("UndoItem").isEnabled());
  EXPECT_FALSE(form->Document().Unsaved());

  SelectText(0);
  Key(Qt::Key_Delete);
  ui.answers.push_back(DialogButton::No);
  ui.fileNames.push_back(file.string());
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(form->Texts().GetEditLine(0, 0), "Tank 1 low");
  EXPECT_FALSE(Item("UndoItem").isEnabled());
  Undo();
  EXPECT_EQ(form->Texts().GetEditLine(0, 0), "Tank 1 low");
  EXPECT_FALSE(form->Document().Unsaved());
}

// Text 150 lies beyond the smaller model: it leaves the list and the saved file, and
// undoing the model change brings it back with the model, its rows and its switches.
TEST_F(UndoRedoTest, AProductChangeIsOneStepThatBringsBackWhatTheSmallerModelCut) {
  EditText(150, "Far");
  SelectText(2);
  Page().ChkBoxPrint().click();
  const Snapshot texts = Texts();
  const int stepsBefore = form->History().count();
  auto& selector = *form->findChild<QComboBox*>("CBProductType");

  ui.answers.push_back(DialogButton::Cancel);
  emit selector.activated(0); // a user's pick of VEK-70, cancelled
  EXPECT_EQ(form->History().count(), stepsBefore);

  ui.answers.push_back(DialogButton::Yes);
  emit selector.activated(0);
  ASSERT_EQ(form->Texts().ProductIndex, 5);
  EXPECT_EQ(form->History().count(), stepsBefore + 1);
  EXPECT_EQ(Item("UndoItem").text().toStdString(),
            catalog.LookupFormat("sUndoNamed",
                                 {catalog.LookupFormat("sUndoProduct", {std::string("VEK-70")})}));
  EXPECT_EQ(Grid().model()->rowCount(), 100); // texts 0 to 99
  EXPECT_FALSE(Page().ChkBoxPrint().isEnabled());
  ui.answers.push_back(DialogButton::Save); // saving over the file drops text 150: agreed
  Key(Qt::Key_S, Qt::ControlModifier);      // the smaller model's file lacks text 150
  ASSERT_EQ(ReadFile(file).find("Far"), std::string::npos);
  EXPECT_FALSE(form->Document().Unsaved());

  Grid().setFocus(Qt::OtherFocusReason);
  Undo();
  EXPECT_EQ(form->Texts().ProductIndex, 13);
  EXPECT_EQ(selector.currentText(), "VEK-72P");
  EXPECT_EQ(Grid().model()->rowCount(), 190);
  EXPECT_TRUE(Page().ChkBoxPrint().isEnabled());
  EXPECT_EQ(Texts(), texts);
  EXPECT_TRUE(form->Document().Unsaved()) << "the file saved holds the smaller model";
  SelectText(150);
  EXPECT_TRUE(Page().Memo1().toPlainText().startsWith("Far"));

  RedoY();
  EXPECT_EQ(form->Texts().ProductIndex, 5);
  EXPECT_EQ(selector.currentText(), "VEK-70");
  EXPECT_EQ(Grid().model()->rowCount(), 100); // texts 0 to 99
  EXPECT_FALSE(form->Document().Unsaved());
  // The steps before the change undo in the larger model again.
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(form->Texts().GetEditLine(150, 0), "");
  EXPECT_EQ(form->Texts().TextFlags.at(2), kFlagBase);
}

TEST_F(UndoRedoTest, TheCaptionShowsTheModifiedMarkWhileTheHistoryIsAwayFromTheSavedTexts) {
  const std::string saved = "[undo.txt] " + catalog.Lookup("sMainCaption") + " - VEK-72P";
  const std::string modified = "[undo.txt]* " + catalog.Lookup("sMainCaption") + " - VEK-72P";
  EXPECT_EQ(Caption(), saved);
  SelectText(0);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Caption(), modified);
  Undo();
  EXPECT_EQ(Caption(), saved);
  RedoY();
  EXPECT_EQ(Caption(), modified);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Caption(), saved);
  Undo();
  EXPECT_EQ(Caption(), modified);
  // The tool bar's buttons are the Edit menu's items, not actions of their own.
  auto* button = form->findChild<QToolButton*>("ButtonRedo");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->defaultAction(), &Item("RedoItem"));
  EXPECT_FALSE(button->icon().isNull());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(Caption(), saved);
  QTest::mouseClick(form->findChild<QToolButton*>("ButtonUndo"), Qt::LeftButton);
  EXPECT_EQ(Caption(), modified);
}

TEST_F(UndoRedoTest, CtrlZUndoesTypingWhileTheBoxEditsAndTheTextsOtherwise) {
  // Each key belongs to exactly one action of the window.
  for (const QKeySequence& key :
       {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
        QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    int carriers = 0;
    for (const QAction* action : form->findChildren<QAction*>()) {
      carriers += static_cast<int>(action->shortcuts().count(key));
    }
    EXPECT_EQ(carriers, 1) << key.toString().toStdString();
  }

  SelectText(0);
  Key(Qt::Key_Delete); // a step on the collection's history
  SelectText(1);
  Key(Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), &Page().Memo1());
  EXPECT_EQ(Item("UndoItem").text().toStdString(), catalog.Lookup("sUndo"));
  QTest::keyClicks(&Page().Memo1(), "Big ");
  EXPECT_TRUE(Item("UndoItem").isEnabled());
  Undo();
  EXPECT_EQ(Page().Memo1().toPlainText().section('\n', 0, 0).trimmed(), "Pump");
  EXPECT_EQ(form->Texts().GetEditLine(0, 0), ""); // the collection's step is untouched
  RedoY();
  EXPECT_TRUE(Page().Memo1().toPlainText().startsWith("Big Pump"));
  Undo();
  RedoShiftZ();
  EXPECT_TRUE(Page().Memo1().toPlainText().startsWith("Big Pump"));

  Key(Qt::Key_Return); // leaves the box: the edit is stored as one step
  ASSERT_EQ(QApplication::focusWidget(), &Grid());
  EXPECT_EQ(Item("UndoItem").text().toStdString(), UndoCaption("sUndoEditText", 1));
  Undo();
  EXPECT_EQ(form->Texts().GetEditLine(1, 0), "Pump");
  Undo();
  EXPECT_EQ(form->Texts().GetEditLine(0, 0), "Tank 1 low");
}

} // namespace
} // namespace dz::test
