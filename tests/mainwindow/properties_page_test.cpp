// The properties page: the four setup lists, what a user's choice writes, and how a
// model without a feedback shows its list.

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/properties_page.h"
#include "support/qt_arranged_texts.h"
#include "support/scripted_ui.h"
#include "text_page_fixture.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace dz::test {
namespace {

// Checks the properties page against the setup string of a document. In one direction a pick in a
// list writes one character at that list's setup position and makes the document unsaved; in the
// other, ApplyProduct shows the stored characters and the features of the current model without
// writing anything. The tests change the texts through ArrangeTexts and call ApplyProduct
// afterwards, which brings the page up to date.
class PropertiesPageTest : public ::testing::Test {
protected:
  // What a user's pick does: the list sends activated only for the user.
  static void Pick(QComboBox& list, int item) {
    list.setCurrentIndex(item);
    emit list.activated(item);
  }

  QLabel& Label(const char* name) { return *page.findChild<QLabel*>(QString::fromLatin1(name)); }

  // Members are built in the order of declaration, so this one has to stay above the page: a
  // widget needs the application to exist. The comma expression makes the call and then yields
  // true.
  bool appReady = (EnsureTestApp(), true); // before the page's first widget
  ScriptedUi ui;
  const NationalStringList catalog{};
  TextDocument document{ui, catalog}; // as in the main window, which keeps the unsaved state
  const TTdTexts& texts = document.Texts();
  PropertiesPage page{document};
};

TEST_F(PropertiesPageTest, ShowsTheSetupAndWritesTheUsersChoice) {
  EXPECT_EQ(page.CBTextDisplayFont().currentText(), "5. Danish CP850");
  EXPECT_EQ(page.CBLightLevel().currentText(), "100%");

  struct Case {
    QComboBox& list;
    int item;
    int position;
    // The character counts up from the one for item 0. Fonts begin at '1', so item 9 gives '1' +
    // 9, which is ':'; light level item 1 gives '2', and feedback item 0 gives '0'.
    char stored;
  };
  const Case cases[] = {
      {page.CBTextDisplayFont(), 9, kSetupFont, ':'},
      {page.CBTextDisplayFont(), 0, kSetupFont, '1'},
      {page.CBLightLevel(), 1, kSetupLightLevel, '2'},
      {page.CBAcousticFeedbackKey(), 0, kSetupKeyFeedback, '0'},
      {page.CBAcousticFeedbackText(), 0, kSetupTextFeedback, '0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.objectName().toStdString());
    Pick(c.list, c.item);
    EXPECT_EQ(texts.SetupValue(c.position), c.stored);
  }
  EXPECT_TRUE(document.Unsaved());
}

TEST_F(PropertiesPageTest, ProgramSelectionsWriteNothingAndUnknownValuesSelectNothing) {
  // A blank stands for no light level, so its list must end with index -1, while ':' is a valid
  // font, the tenth.
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetSetupValue(kSetupLightLevel, ' '); });
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetSetupValue(kSetupFont, ':'); });
  // Copied before ApplyProduct, to show that selecting entries from code leaves the setup alone,
  // even where the stored value matches no entry.
  const std::string setup = texts.Setup;
  page.ApplyProduct();
  EXPECT_EQ(page.CBLightLevel().currentIndex(), -1);
  EXPECT_EQ(page.CBTextDisplayFont().currentText(), "10. French CP850");
  EXPECT_EQ(texts.Setup, setup);
  EXPECT_FALSE(document.Unsaved());
}

TEST_F(PropertiesPageTest, FeedbackListsTheModelLacksAreGreyedAndNotAvailable) {
  ArrangeTexts(document, [&](TTdTexts& t) {
    t.SetProduct(5, texts.LineWidth);
  }); // VEK-70: no feedback, no clock
  page.ApplyProduct();
  for (QComboBox* list : {&page.CBAcousticFeedbackKey(), &page.CBAcousticFeedbackText()}) {
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->currentText().toStdString(), texts.Catalog().Lookup("sN_A"));
  }
  EXPECT_FALSE(Label("LblAcousticFeedbackKey").isEnabled());
  EXPECT_FALSE(Label("LblAcousticFeedbackText").isEnabled());
  EXPECT_FALSE(page.ButtonSetClock().isEnabled());
  // Only the button is greyed for a missing clock; its label stays enabled.
  EXPECT_TRUE(Label("LblRealtimeClock").isEnabled());

  ArrangeTexts(document, [&](TTdTexts& t) {
    t.SetProduct(9, texts.LineWidth);
  }); // VEK-72: both feedbacks and a clock
  // The two feedbacks now differ, so "No" and "Yes" below show that each list reads its own
  // position.
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetSetupValue(kSetupKeyFeedback, '0'); });
  page.ApplyProduct();
  EXPECT_TRUE(page.CBAcousticFeedbackKey().isEnabled());
  // Nothing of the "not available" state may remain: the list is not editable and shows its stored
  // entry again.
  EXPECT_FALSE(page.CBAcousticFeedbackKey().isEditable());
  EXPECT_EQ(page.CBAcousticFeedbackKey().currentText(), "No");
  EXPECT_EQ(page.CBAcousticFeedbackText().currentText(), "Yes");
  EXPECT_TRUE(page.ButtonSetClock().isEnabled());

  // The spy has to be connected before the click; the page itself just asks for the clock by a
  // signal.
  QSignalSpy clock(&page, &PropertiesPage::SetClockRequested);
  page.ButtonSetClock().click();
  EXPECT_EQ(clock.count(), 1);
}

} // namespace
} // namespace dz::test
