// A model picked in the window's selector that has no place for some of the texts' switches,
// line ends or texts: the question names what will go before anything changes, and the
// change stays one step the user can undo.

#include "form_fixture.h"

#include "common/strings.h"
#include "platform/code_pages.h"
#include "support/file_bytes.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

namespace dz::test {
namespace {

class FormModelChangeTest : public FormFixture {
protected:
  // A VEK-72P file: text 0 rings, text 1 prints, text 2 does both; the VEK-70 has neither.
  void OpenSwitchedFile() {
    const std::string bytes = Utf8ToCp1252(catalog.Lookup("sFileTopText0")) +
                              "VEK-72P\r\n"
                              "-- 000 --A--\r\nalarm\r\n\r\n"
                              "-- 001 --P--\r\nprint\r\n\r\n"
                              "-- 002 --PA--\r\nboth\r\n\r\n"
                              "-- 003 --\r\nplain\r\n\r\n";
    const auto file = dir.Path() / "switched.txt";
    WriteBytes(file, bytes);
    Start();
    ShowActive();
    ui.fileNames = {file.string()};
    form->findChild<QAction*>("FileOpen1")->trigger();
    ASSERT_EQ(form->Texts().ProductIndex, 13);
    ASSERT_TRUE(ui.infos.empty());
  }

  // Picks the selector's first entry (Home) or last (End) from the keyboard, as a person
  // would.
  void Pick(Qt::Key key) {
    auto* selector = form->findChild<QComboBox*>("CBProductType");
    selector->setFocus();
    QTest::keyClick(selector, key);
  }
  void PickVekSeventy() { Pick(Qt::Key_Home); }
};

TEST_F(FormModelChangeTest, QuestionNamesTheSwitchesThatGoAndNoKeepsThem) {
  OpenSwitchedFile();
  ui.answers = {DialogButton::Cancel};
  PickVekSeventy();
  ASSERT_EQ(ui.questions.size(), 1U);
  const std::string& question = ui.questions[0].text;
  EXPECT_NE(question.find(catalog.LookupFormat("sModelChangeLoses", {std::string{"VEK-70"}})),
            std::string::npos)
      << question;
  EXPECT_NE(question.find(catalog.LookupFormat("sLosesAlarm", {std::string{"000, 002"}})),
            std::string::npos)
      << question;
  EXPECT_NE(question.find(catalog.LookupFormat("sLosesPrint", {std::string{"001, 002"}})),
            std::string::npos)
      << question;
  EXPECT_NE(question.find(catalog.Lookup("sAdjustTextEditorLosing")), std::string::npos);
  EXPECT_EQ(question.find(catalog.Lookup("sAdjustTextEditor")), std::string::npos)
      << "it would say the texts are kept";
  EXPECT_EQ(ui.questions[0].icon, MessageIcon::Warning);

  EXPECT_EQ(form->Texts().ProductIndex, 13);
  EXPECT_EQ(form->findChild<QComboBox*>("CBProductType")->currentText(), "VEK-72P");
  EXPECT_FALSE(form->Document().Unsaved());
}

TEST_F(FormModelChangeTest, YesChangesTheModelInOneStepThatUndoTakesBack) {
  OpenSwitchedFile();
  ui.answers = {DialogButton::Yes};
  PickVekSeventy();
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_EQ(form->Texts().ProductIndex, 5);
  EXPECT_TRUE(form->Document().Unsaved());
  ASSERT_EQ(form->History().count(), 1);

  form->findChild<QAction*>("UndoItem")->trigger();
  EXPECT_EQ(form->Texts().ProductIndex, 13);
  EXPECT_TRUE(form->Texts().GetAlarm(0));
  EXPECT_TRUE(form->Texts().GetPrint(2));
  EXPECT_FALSE(form->Document().Unsaved());
}

// A change that loses nothing asks as it always did.
TEST_F(FormModelChangeTest, ChangeThatLosesNothingAsksThePlainQuestion) {
  Start();
  ShowActive();
  ui.answers = {DialogButton::Cancel};
  auto* selector = form->findChild<QComboBox*>("CBProductType");
  ASSERT_NE(selector->currentIndex(), selector->count() - 1);
  Pick(Qt::Key_End);
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_EQ(ui.questions[0].text, ExpandLineBreaks(catalog.Lookup("sAdjustTextEditor")));
}

} // namespace
} // namespace dz::test
