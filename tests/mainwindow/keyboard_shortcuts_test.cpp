// The window's keys as a person uses them: Ctrl+G goes to a text by its number, Ctrl+Q
// quits, and Help > Keyboard Shortcuts lists every combination. The keys go through the
// application to whatever has the focus, so a binding that only works on one control fails.

#include "form_fixture.h"

#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"
#include "widgets/shortcuts_window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace dz::test {
namespace {

class KeyboardShortcutsTest : public FormFixture {
protected:
  KeyboardShortcutsTest() {
    std::vector<std::string> lines(121, "");
    lines[0] = "FIRST";
    lines[120] = "TEXT 120";
    Start({TextFile("texts.txt", lines).string()});
    ShowActive();
  }

  QString StatusPanel0() const { return form->findChild<QLabel*>("StatusPanel0")->text(); }

  // Answers the Go to Text window with `typed`, then Enter, or Escape when nothing is typed.
  std::unique_ptr<ModalDriver> AnswerGoTo(const QString& typed) {
    return std::make_unique<ModalDriver>([typed] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->objectName() != QStringLiteral("GoToTextDialog") ||
          !dialog->isVisible()) {
        return false;
      }
      auto* number = dialog->findChild<QSpinBox*>("GoToTextNumber");
      if (typed.isEmpty()) {
        QTest::keyClick(number, Qt::Key_Escape);
        return true;
      }
      QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(number, typed);
      QTest::keyClick(number, Qt::Key_Return);
      return true;
    });
  }
};

TEST_F(KeyboardShortcutsTest, CtrlGGoesToTheTextOfTheNumberTypedFromTheList) {
  form->SelectText(0);
  const auto driver = AnswerGoTo(QStringLiteral("120"));
  QWidget* focused = QApplication::focusWidget();
  QTest::keyClick(focused != nullptr ? focused : form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(driver->Finished());
  EXPECT_EQ(form->GetTextPage().CurrentTextIndex(), 120);
  EXPECT_EQ(StatusPanel0(), QStringLiteral("120/189"));
  EXPECT_TRUE(form->GetTextPage().Memo1().toPlainText().startsWith(QStringLiteral("TEXT 120")));
}

// From inside the box while it edits a text: the typing is kept, and the text chosen
// comes up in the list and the box.
TEST_F(KeyboardShortcutsTest, CtrlGGoesToTheTextFromInsideTheEditingBox) {
  form->SelectText(0);
  TextPage& page = form->GetTextPage();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), &page.Memo1());
  ASSERT_TRUE(page.BoxEditing());
  QTest::keyClick(&page.Memo1(), Qt::Key_End);
  QTest::keyClicks(&page.Memo1(), " TYPED");
  const auto driver = AnswerGoTo(QStringLiteral("120"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(driver->Finished());
  EXPECT_EQ(page.CurrentTextIndex(), 120);
  EXPECT_EQ(form->Texts().GetLine(0, 0), "FIRST TYPED");
  EXPECT_TRUE(page.Memo1().toPlainText().startsWith(QStringLiteral("TEXT 120")));
}

TEST_F(KeyboardShortcutsTest, CancellingGoToKeepsThePlace) {
  form->SelectText(7);
  const auto driver = AnswerGoTo({});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(driver->Finished());
  EXPECT_EQ(form->GetTextPage().CurrentTextIndex(), 7);
}

TEST_F(KeyboardShortcutsTest, CtrlQQuits) {
  ASSERT_TRUE(form->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(KeyboardShortcutsTest, HelpListsEveryCombinationOfTheWindow) {
  form->findChild<QAction*>("HelpKeyboardShortcuts1")->trigger();
  auto* window =
      dynamic_cast<KeyboardShortcutsWindow*>(form->findChild<QDialog*>("KeyboardShortcutsWindow"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle().toStdString(), catalog.Lookup("sShortcutsCaption"));
  const QTableWidget& table = window->Table();
  QStringList keys;
  QStringList commands;
  for (int row = 0; row < table.rowCount(); ++row) {
    commands << table.item(row, 0)->text();
    keys << table.item(row, 1)->text();
  }
  for (const char* expected :
       {"Ctrl+N",     "Ctrl+O", "Ctrl+S",   "Ctrl+R", "Ctrl+Alt+S", "Ctrl+Alt+C", "Ctrl+Alt+I",
        "Ctrl+Alt+K", "Ctrl+P", "Ctrl+Q",   "Ctrl+Z", "Ctrl+X",     "Ctrl+C",     "Ctrl+V",
        "Ctrl+F",     "F3",     "Shift+F3", "Ctrl+H", "Ctrl+G",     "F1"}) {
    EXPECT_TRUE(keys.contains(QString::fromLatin1(expected))) << expected;
  }
  EXPECT_TRUE(commands.contains(QString::fromStdString(catalog.Lookup("sShortcutVariableDigits"))));
  EXPECT_TRUE(commands.contains(QString::fromStdString(catalog.Lookup("sShortcutTimeDateDigits"))));
  EXPECT_TRUE(commands.contains(QStringLiteral("Go to Text Number"))) << "no mnemonic, no dots";
}

} // namespace
} // namespace dz::test
