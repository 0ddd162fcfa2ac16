#include "mainwindow/window_questions.h"

#include "shell/qt_ui_services.h"
#include "support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>

namespace dz {
namespace {

using enum DialogButton;

// The answer of each window question that keeps the user's texts and files as they are,
// decided here, apart from the code, so a slip in either shows.
const std::map<std::string, DialogButton, std::less<>> kKeeps = {
    {"sSaveOrCancel", Cancel},      {"sSaveDropsTexts", Cancel},   {"sFileChangedKeepMine", No},
    {"sFileChangedReload", No},     {"sFileChangedOverwrite", No}, {"sReplaceExistingFile", No},
    {"sLeftoverCopyFound", Cancel}, {"sRecoveryFound", Cancel},    {"sLooseChanges", No},
    {"sAdjustTextEditor", Cancel},  {"sReopenFileGone", No},       {"sUndisplayableAsk", No},
    {"sReaderChangedWrite", No},    {"sReaderChangedCompare", No},
};

// Asks `question` through the Qt boxes and answers it with `key` sent through the
// application, as a person's key press arrives.
DialogButton AnswerWithKey(QtUiServices& ui, const WindowQuestion& question, Qt::Key key) {
  test::ModalDriver driver([key] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      return false;
    }
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box;
    QTest::keyClick(target, key);
    return true;
  });
  const DialogButton answer = question.Ask(ui, std::string{question.key}, MessageIcon::Warning);
  EXPECT_TRUE(driver.Finished()) << question.key;
  return answer;
}

TEST(WindowQuestionsTest, EnterAndEscapeGiveTheAnswerThatLosesNothing) {
  test::QtApp();
  QtUiServices ui;
  ASSERT_EQ(questions::kAll.size(), kKeeps.size()) << "a question without a decided safe answer";
  for (const WindowQuestion& question : questions::kAll) {
    const auto expected = kKeeps.find(question.key);
    ASSERT_NE(expected, kKeeps.end()) << question.key;
    EXPECT_EQ(question.safe, expected->second) << question.key;
    EXPECT_NE(std::ranges::find(question.Buttons(), question.safe), question.Buttons().end())
        << question.key << ": the safe answer is not offered";
    EXPECT_EQ(AnswerWithKey(ui, question, Qt::Key_Return), expected->second) << question.key;
    EXPECT_EQ(AnswerWithKey(ui, question, Qt::Key_Escape), expected->second) << question.key;
  }
}

} // namespace
} // namespace dz
