// How the main window follows the collection's display model: the product selector, the
// pages and the line width.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/product_adaptation.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

namespace dz {

void TDizAzuzForm::AdaptToProduct() {
  m_productAdaptation->AdaptToProduct();
  m_textPage->ShowTextNumberStatus(0);
}

} // namespace dz
