/*
 * Keeps the model selector, both pages and the document on one product, in both directions. A pick
 * in the selector runs through CBProductType1Change to ConfirmProductChange, which asks and writes
 * the setting, and only then reaches the document. The document's CollectionChanged signal comes
 * back through AdaptToProduct, which sets the selector and lets the pages follow. Both directions
 * share m_shownSelection, the position that a refused pick returns to.
 */
#include "mainwindow/product_adaptation.h"

#include "common/strings.h"
#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_page.h"
#include "mainwindow/window_questions.h"
#include "platform/settings_store.h"
#include "platform/ui_services.h"
#include "texts/model_change_losses.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace dz {
namespace {

// False for -1 and also for the extra entry that AdaptSelectorToProduct appends, whose position
// equals the list's size; picking that entry therefore asks nothing and writes no setting.
bool IsSelectorPosition(int position) {
  return position >= 0 && position < static_cast<int>(ProductSelectorList.size());
}

} // namespace

// SetProduct gets the index the texts already have, paired with the line width of the named model;
// the index found by name is only returned, for the caller to use.
std::uint8_t ProductFromName(TTdAbstractTexts& texts, std::string_view name) {
  const std::uint8_t index = FindProduct(name);
  texts.SetProduct(texts.ProductIndex, ProductRecord(index).LineWidth);
  return index;
}

// Only prepares the entries and returns the position; selecting it is left to the caller. The
// blocker keeps listeners from seeing the index changes that removing or adding an entry can
// cause.
int AdaptSelectorToProduct(QComboBox& selector, const TTdAbstractTexts& texts) {
  const QSignalBlocker blocker(selector);
  const auto offered = static_cast<int>(ProductSelectorList.size());
  // Drops the extra entry of an earlier call before deciding whether one is needed now, so at most
  // one ever follows the offered models.
  while (selector.count() > offered) {
    selector.removeItem(offered);
  }
  const std::uint8_t shown = SelectorModelOf(texts.ProductIndex);
  if (SelectorOffers(shown)) {
    return SelectorPositionOf(shown);
  }
  const std::string_view name = ProductRecord(shown).Name;
  selector.addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  return offered;
}

void WriteProductSetting(std::string_view productName) {
  WriteSettingString(setting::kProductType, productName);
}

std::string ProductChangeQuestion(const TTdTexts& texts, std::uint8_t newProductIndex) {
  const NationalStringList& catalog = texts.Catalog();
  const ModelChangeLosses losses = LossesOfModelChange(texts, newProductIndex);
  if (losses.Empty()) {
    return ExpandLineBreaks(catalog.Lookup("sAdjustTextEditor"));
  }
  // "The texts are kept" would not be true: the question names what goes instead.
  return ModelChangeLossesText(losses, newProductIndex, catalog) + "\n\n" +
         catalog.Lookup("sAdjustTextEditorLosing");
}

std::optional<std::uint8_t> ConfirmProductChange(UiServices& ui, const TTdTexts& texts,
                                                 int position,
                                                 const ProductSettingWriter& writeSetting) {
  if (!IsSelectorPosition(position)) {
    return std::nullopt;
  }
  const TBaseTypes& entry = ProductSelectorList[static_cast<std::size_t>(position)];
  // The same loss check that words the question picks the icon, so a warning icon and a list of
  // losses appear together.
  const MessageIcon icon = LossesOfModelChange(texts, entry.ProductIndex).Empty()
                               ? MessageIcon::Question
                               : MessageIcon::Warning;
  if (questions::kChangeModel.Ask(ui, ProductChangeQuestion(texts, entry.ProductIndex), icon) !=
      DialogButton::Yes) {
    return std::nullopt;
  }
  // An empty writer is allowed and skips the setting. The setting is written before the caller
  // changes the document.
  if (writeSetting) {
    writeSetting(entry.Name);
  }
  return entry.ProductIndex;
}

void FillProductSelector(QComboBox& selector) {
  const QSignalBlocker blocker(selector);
  selector.clear();
  for (const TBaseTypes& entry : ProductSelectorList) {
    selector.addItem(
        QString::fromLatin1(entry.Name.data(), static_cast<qsizetype>(entry.Name.size())));
  }
}

ProductAdaptation::ProductAdaptation(TextDocument& document, UiServices& ui, QComboBox& selector,
                                     TextPage& textPage, PropertiesPage& propertiesPage,
                                     ProductSettingWriter writeSetting, QObject* parent)
    : QObject(parent), m_document(document), m_ui(ui), m_selector(selector), m_textPage(textPage),
      m_propertiesPage(propertiesPage), m_writeSetting(std::move(writeSetting)) {
  // A selector that already holds at least as many entries as the offered models is left as it is.
  if (m_selector.count() < static_cast<int>(ProductSelectorList.size())) {
    FillProductSelector(m_selector);
  }
  // Only a user's pick asks; the program's own selections do not.
  connect(&m_selector, &QComboBox::activated, this, &ProductAdaptation::CBProductType1Change);
  connect(&m_document, &TextDocument::CollectionChanged, this, &ProductAdaptation::AdaptToProduct);
}

void ProductAdaptation::AdaptToProduct() {
  // The selector's entries must be settled first, because the returned position may belong to an
  // entry that was added just now.
  m_shownSelection = AdaptSelectorToProduct(m_selector, m_document.Texts());
  m_selector.setCurrentIndex(m_shownSelection);
  m_textPage.ApplyProduct();
  m_propertiesPage.ApplyProduct();
}

void ProductAdaptation::CBProductType1Change(int position) {
  // With entry 2 shown, picking 4 and answering anything but Yes gives no product, and the
  // selector goes back to 2.
  const std::optional<std::uint8_t> product =
      ConfirmProductChange(m_ui, m_document.Texts(), position, m_writeSetting);
  if (!product) {
    // Back to the entry of the collection's model: the selection from before the last
    // adaptation can be another model's when a file or a display changed it since.
    m_selector.setCurrentIndex(m_shownSelection);
    return;
  }
  if (!m_document.SetProduct(*product)) {
    AdaptToProduct(); // the model the texts had: nothing changed, the window shows it anew
  }
}

} // namespace dz
