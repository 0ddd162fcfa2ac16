// How the main window follows the collection's display model: the product selector, the
// pages and the line width.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/product_adaptation.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

namespace dz {

std::uint8_t TDizAzuzForm::ProductFromName(std::string_view name) {
  return dz::ProductFromName(Texts(), name);
}

void TDizAzuzForm::AdaptToProduct() {
  m_productAdaptation->AdaptToProduct();
  m_textPage->ShowTextNumberStatus(0);
}

} // namespace dz
