// The window following the collection's model, and the user's change of the model.

#include "support/qt_arranged_texts.h"
#include "text_page_fixture.h"

#include "common/strings.h"
#include "mainwindow/product_adaptation.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <optional>
#include <string>

namespace dz::test {
namespace {

// The adaptation works on the text page's document and page plus a properties page and selector
// made here, and its last argument records the model name handed over. Members are built in the
// order they are declared, so `properties` and `selector` must stay above `adaptation`, which
// takes references to what they point at.
class ProductAdaptationTest : public TextPageTest {
protected:
  ProductAdaptationTest()
      : properties(new PropertiesPage(document, window.get())),
        selector(new QComboBox(window.get())),
        adaptation(document, ui, *selector, *page, *properties,
                   [this](std::string_view name) { written = std::string(name); }) {}

  // Qt sends `activated` only for a choice made by the user, not for setCurrentIndex, so the
  // signal is emitted by hand once the selector already shows the new entry.
  void Pick(int position) {
    selector->setCurrentIndex(position);
    emit selector->activated(position);
  }

  PropertiesPage* properties;
  QComboBox* selector;
  // Empty until the adaptation hands over a name, which lets a test tell "nothing written" from
  // any name.
  std::optional<std::string> written;
  ProductAdaptation adaptation;
};

// The rows run in order on one document, so each starts from what the row before left; the last
// one depends on following VEK-91.
TEST_F(ProductAdaptationTest, EachModelGetsItsRowsSelectorEntryAndLineWidth) {
  struct Case {
    std::uint8_t product;
    const char* shown;
    int rows;
    int lineWidth;
    const char* status;
  };
  const Case cases[] = {
      {5, "VEK-70", 100, 20, "000/099"},
      {10, "VEK-72", 190, 20, "000/189"}, // VEK-72 /N shows its base model
      {6, "VEK-71", 200, 20, "000/199"},
      {45, "VEK-91", 200, 24, "000/199"}, // VEK-91 has no entry: one of its own
      {5, "VEK-70", 100, 20, "000/099"},  // and it goes again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The width passed is the one still in force: 20 on the VEK-91 row, where 24 must come out,
    // and 24 on the row after it, where 20 must. The width therefore has to follow the model, not
    // the argument.
    ArrangeTexts(document, [&](TTdTexts& t) { t.SetProduct(c.product, texts.LineWidth); });
    adaptation.AdaptToProduct();
    EXPECT_EQ(selector->currentText(), c.shown);
    EXPECT_EQ(texts.ProductIndex, c.product);
    EXPECT_EQ(texts.LineWidth, c.lineWidth);
    EXPECT_EQ(page->BrowseGrid()->TextModel().rowCount(), c.rows);
    EXPECT_EQ(page->BrowseGrid()->CurrentRow(), 0);
    // The status counts from 000 to the last index, so 100 rows read 000/099.
    EXPECT_EQ(status.back(), std::make_pair(0, QString::fromLatin1(c.status)));
    // Nine entries are permanent; the tenth exists only while model 45 is shown.
    EXPECT_EQ(selector->count(), c.product == 45 ? 10 : 9);
  }
  // Following the collection's model is not an edit by the user.
  EXPECT_FALSE(document.Unsaved());
}

TEST_F(ProductAdaptationTest, VekSeventyHasEveryFeatureControlDisabled) {
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetProduct(5, texts.LineWidth); });
  adaptation.AdaptToProduct();
  EXPECT_FALSE(page->ChkBoxAcousticAlarm().isEnabled());
  EXPECT_FALSE(page->ChkBoxPrint().isEnabled());
  EXPECT_FALSE(properties->ButtonSetClock().isEnabled());
  EXPECT_FALSE(properties->CBAcousticFeedbackKey().isEnabled());
  EXPECT_EQ(properties->CBAcousticFeedbackText().currentText().toStdString(),
            texts.Catalog().Lookup("sN_A"));

  // The same page goes from model 5 to 9, so controls disabled before must come back, while
  // printing stays disabled for both.
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetProduct(9, texts.LineWidth); });
  adaptation.AdaptToProduct();
  EXPECT_TRUE(page->ChkBoxAcousticAlarm().isEnabled());
  EXPECT_FALSE(page->ChkBoxPrint().isEnabled());
  EXPECT_TRUE(properties->ButtonSetClock().isEnabled());
  EXPECT_TRUE(properties->CBAcousticFeedbackKey().isEnabled());
}

TEST_F(ProductAdaptationTest, ConfirmedChangeTakesTheModelAndRemembersIt) {
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetProduct(5, texts.LineWidth); });
  adaptation.AdaptToProduct();
  // Queued before the pick, because the question is asked while the signal is being handled.
  ui.answers.push_back(DialogButton::Yes);
  Pick(6); // VEK-74P
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_EQ(ui.questions[0].text, ExpandLineBreaks(texts.Catalog().Lookup("sAdjustTextEditor")));
  EXPECT_EQ(ui.questions[0].buttons, (std::vector{DialogButton::Yes, DialogButton::Cancel}));
  EXPECT_EQ(texts.ProductIndex, 25);
  EXPECT_EQ(written, "VEK-74P");
  // No AdaptToProduct call follows the pick: the handler itself must have brought the page to the
  // new model.
  EXPECT_EQ(page->BrowseGrid()->TextModel().rowCount(), 190);
  EXPECT_TRUE(page->ChkBoxPrint().isEnabled());
  EXPECT_TRUE(document.Unsaved());
}

// Cancel returns the selector to the collection's model, also when a file or a display
// changed the model since the last adaptation began.
TEST_F(ProductAdaptationTest, CancelledChangeLeavesEverythingAsItWas) {
  ArrangeTexts(document, [&](TTdTexts& t) { t.SetProduct(5, texts.LineWidth); });
  adaptation.AdaptToProduct();
  // A second model after the first adaptation: a selector that went back to the entry remembered
  // from then would show VEK-70 instead of VEK-72P.
  ArrangeTexts(document, [&](TTdTexts& t) {
    t.SetProduct(13, texts.LineWidth);
  }); // as if a file of a VEK-72P had been opened
  adaptation.AdaptToProduct();
  ui.answers.push_back(DialogButton::Cancel);
  Pick(1);
  EXPECT_EQ(selector->currentText(), "VEK-72P");
  EXPECT_EQ(texts.ProductIndex, 13);
  EXPECT_FALSE(written.has_value());
  EXPECT_FALSE(document.Unsaved());
}

TEST_F(ProductAdaptationTest, ProductFromNameSetsTheLineWidthOfTheModelFound) {
  TTdTexts collection(ui, catalog); // any collection, not only the document's
  // The name matches whatever its case. An unknown name gives 6, the VEK-71 of the table above,
  // and takes the width back from 24 to 20.
  EXPECT_EQ(ProductFromName(collection, "vek-91"), 45);
  EXPECT_EQ(collection.LineWidth, 24);
  EXPECT_EQ(ProductFromName(collection, "unknown"), 6);
  EXPECT_EQ(collection.LineWidth, 20);
}

} // namespace
} // namespace dz::test
