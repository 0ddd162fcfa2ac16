#include "mainwindow/product_adaptation.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_page.h"
#include "platform/settings_store.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace dz {
namespace {

bool IsSelectorPosition(int position) {
  return position >= 0 && position < static_cast<int>(ProductSelectorList.size());
}

} // namespace

std::uint8_t ProductFromName(TTdAbstractTexts& texts, std::string_view name) {
  const std::uint8_t index = FindProduct(name);
  texts.LineWidth = ProductRecord(index).LineWidth;
  return index;
}

int AdaptSelectorToProduct(TTdAbstractTexts& texts) {
  const int position = SelectorPositionOf(ProductRecord(texts.ProductIndex).BaseModel);
  ProductFromName(texts, ProductSelectorList[static_cast<std::size_t>(position)].Name);
  return position;
}

void WriteProductSetting(std::string_view productName) {
  WriteSettingString(setting::kProductType, productName);
}

bool ConfirmProductChange(TTdAbstractTexts& texts, UiServices& ui,
                          const NationalStringList& catalog, int position,
                          const ProductSettingWriter& writeSetting) {
  if (!IsSelectorPosition(position)) {
    return false;
  }
  const DialogButton buttons[] = {DialogButton::Yes, DialogButton::Cancel};
  const std::string question = ExpandLineBreaks(catalog.Lookup("sAdjustTextEditor"));
  if (ui.Ask(question, buttons, MessageIcon::Question) != DialogButton::Yes) {
    return false;
  }
  const TBaseTypes& entry = ProductSelectorList[static_cast<std::size_t>(position)];
  texts.ProductIndex = entry.ProductIndex;
  if (writeSetting) {
    writeSetting(entry.Name);
  }
  return true;
}

void FillProductSelector(QComboBox& selector) {
  const QSignalBlocker blocker(selector);
  selector.clear();
  for (const TBaseTypes& entry : ProductSelectorList) {
    selector.addItem(
        QString::fromLatin1(entry.Name.data(), static_cast<qsizetype>(entry.Name.size())));
  }
}

ProductAdaptation::ProductAdaptation(TTdTexts& texts, UiServices& ui, QComboBox& selector,
                                     TextPage& textPage, PropertiesPage& propertiesPage,
                                     ProductSettingWriter writeSetting, QObject* parent)
    : QObject(parent), m_texts(texts), m_ui(ui), m_selector(selector), m_textPage(textPage),
      m_propertiesPage(propertiesPage), m_writeSetting(std::move(writeSetting)) {
  if (m_selector.count() != static_cast<int>(ProductSelectorList.size())) {
    FillProductSelector(m_selector);
  }
  // Only a user's pick asks; the program's own selections do not.
  connect(&m_selector, &QComboBox::activated, this, &ProductAdaptation::CBProductType1Change);
}

void ProductAdaptation::AdaptToProduct() {
  m_shownSelection = AdaptSelectorToProduct(m_texts);
  m_selector.setCurrentIndex(m_shownSelection);
  m_textPage.ApplyProduct();
  m_propertiesPage.ApplyProduct();
}

void ProductAdaptation::CBProductType1Change(int position) {
  const TextsContent before = m_texts.Content();
  if (!ConfirmProductChange(m_texts, m_ui, m_texts.Catalog(), position, m_writeSetting)) {
    // Back to the entry of the collection's model: the selection from before the last
    // adaptation can be another model's when a file or a display changed it since.
    m_selector.setCurrentIndex(m_shownSelection);
    return;
  }
  AdaptToProduct();
  emit ProductChangedByUser(before);
}

} // namespace dz
