// The window following the collection's model, and the user's change of the model.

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

class ProductAdaptationTest : public TextPageTest {
protected:
  ProductAdaptationTest()
      : properties(new PropertiesPage(texts, window.get())), selector(new QComboBox(window.get())),
        adaptation(texts, ui, *selector, *page, *properties,
                   [this](std::string_view name) { written = std::string(name); }) {
    // As in the main window: a confirmed change is a step of the history.
    QObject::connect(&adaptation, &ProductAdaptation::ProductChangedByUser,
                     [this](const TextsContent& before) {
                       history.PushCollection(CollectionChangeKind::Product, before);
                     });
  }

  void Pick(int position) {
    selector->setCurrentIndex(position);
    emit selector->activated(position);
  }

  PropertiesPage* properties;
  QComboBox* selector;
  std::optional<std::string> written;
  ProductAdaptation adaptation;
};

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
      {45, "VEK-70", 200, 20, "000/199"}, // VEK-91 has no entry: the first one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    texts.ProductIndex = c.product;
    adaptation.AdaptToProduct();
    EXPECT_EQ(selector->currentText(), c.shown);
    EXPECT_EQ(texts.ProductIndex, c.product);
    EXPECT_EQ(texts.LineWidth, c.lineWidth);
    EXPECT_EQ(page->BrowseGrid()->TextModel().rowCount(), c.rows);
    EXPECT_EQ(page->BrowseGrid()->CurrentRow(), 0);
    EXPECT_EQ(status.back(), std::make_pair(0, QString::fromLatin1(c.status)));
  }
  EXPECT_FALSE(texts.Modified);
}

TEST_F(ProductAdaptationTest, VekSeventyHasEveryFeatureControlDisabled) {
  texts.ProductIndex = 5;
  adaptation.AdaptToProduct();
  EXPECT_FALSE(page->ChkBoxAcousticAlarm().isEnabled());
  EXPECT_FALSE(page->ChkBoxPrint().isEnabled());
  EXPECT_FALSE(properties->ButtonSetClock().isEnabled());
  EXPECT_FALSE(properties->CBAcousticFeedbackKey().isEnabled());
  EXPECT_EQ(properties->CBAcousticFeedbackText().currentText().toStdString(),
            texts.Catalog().Lookup("sN_A"));

  texts.ProductIndex = 9;
  adaptation.AdaptToProduct();
  EXPECT_TRUE(page->ChkBoxAcousticAlarm().isEnabled());
  EXPECT_FALSE(page->ChkBoxPrint().isEnabled());
  EXPECT_TRUE(properties->ButtonSetClock().isEnabled());
  EXPECT_TRUE(properties->CBAcousticFeedbackKey().isEnabled());
}

TEST_F(ProductAdaptationTest, ConfirmedChangeTakesTheModelAndRemembersIt) {
  texts.ProductIndex = 5;
  adaptation.AdaptToProduct();
  ui.answers.push_back(DialogButton::Yes);
  Pick(6); // VEK-74P
  ASSERT_EQ(ui.questions.size(), 1U);
  EXPECT_EQ(ui.questions[0].text, ExpandLineBreaks(texts.Catalog().Lookup("sAdjustTextEditor")));
  EXPECT_EQ(ui.questions[0].buttons, (std::vector{DialogButton::Yes, DialogButton::Cancel}));
  EXPECT_EQ(texts.ProductIndex, 25);
  EXPECT_EQ(written, "VEK-74P");
  EXPECT_EQ(page->BrowseGrid()->TextModel().rowCount(), 190);
  EXPECT_TRUE(page->ChkBoxPrint().isEnabled());
  EXPECT_TRUE(texts.Modified);
}

// Cancel returns the selector to the collection's model, also when a file or a display
// changed the model since the last adaptation began.
TEST_F(ProductAdaptationTest, CancelledChangeLeavesEverythingAsItWas) {
  texts.ProductIndex = 5;
  adaptation.AdaptToProduct();
  texts.ProductIndex = 13; // as if a file of a VEK-72P had been opened
  adaptation.AdaptToProduct();
  ui.answers.push_back(DialogButton::Cancel);
  Pick(1);
  EXPECT_EQ(selector->currentText(), "VEK-72P");
  EXPECT_EQ(texts.ProductIndex, 13);
  EXPECT_FALSE(written.has_value());
  EXPECT_FALSE(texts.Modified);
}

TEST_F(ProductAdaptationTest, ProductFromNameSetsTheLineWidthOfTheModelFound) {
  texts.LineWidth = 0;
  EXPECT_EQ(ProductFromName(texts, "vek-91"), 45);
  EXPECT_EQ(texts.LineWidth, 24);
  EXPECT_EQ(ProductFromName(texts, "unknown"), 6);
  EXPECT_EQ(texts.LineWidth, 20);
}

} // namespace
} // namespace dz::test
