// How the main window follows the collection's display model: the product selector, the
// pages and the product setting.

#include "language/national_strings.h"
#include "common/strings.h"
#include "mainwindow/dizazuz_form.h"
#include "platform/settings_store.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace dz {

std::uint8_t TDizAzuzForm::ProductFromName(std::string_view name) {
  const std::uint8_t index = FindProduct(name);
  m_texts->LineWidth = ProductRecord(index).LineWidth;
  return index;
}

void TDizAzuzForm::AdaptToProduct() {
  m_previousProductSelection = m_cbProductType->currentIndex();
  const TProductRecord& row = ProductRecord(m_texts->ProductIndex);
  {
    const QSignalBlocker quiet(m_cbProductType);
    m_cbProductType->setCurrentIndex(SelectorPositionOf(row.BaseModel));
  }
  // The line width follows the model shown; the collection keeps its exact model.
  ProductFromName(m_cbProductType->currentText().toStdString());
  m_textPage->ApplyProduct();
  m_propertiesPage->ApplyProduct();
  m_textPage->ShowTextNumberStatus(0);
}

void TDizAzuzForm::CBProductType1Change(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= ProductSelectorList.size()) {
    return;
  }
  const std::string question = ExpandLineBreaks(NationalStrings.Lookup("sAdjustTextEditor"));
  const DialogButton buttons[] = {DialogButton::Yes, DialogButton::Cancel};
  if (m_ui.Ask(question, buttons, MessageIcon::Question) != DialogButton::Yes) {
    const QSignalBlocker quiet(m_cbProductType);
    m_cbProductType->setCurrentIndex(m_previousProductSelection);
    return;
  }
  const TBaseTypes& chosen = ProductSelectorList[static_cast<std::size_t>(index)];
  m_texts->ProductIndex = chosen.ProductIndex;
  WriteSettingString(setting::kProductType, chosen.Name);
  AdaptToProduct();
}

} // namespace dz
