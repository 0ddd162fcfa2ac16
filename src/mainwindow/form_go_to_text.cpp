// Edit > Go to Text Number: the text chosen by its number, as a click on its row shows it.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/go_to_text_dialog.h"
#include "mainwindow/text_page.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <optional>

namespace dz {

void TDizAzuzForm::EditGoToTextExecute() {
  const std::optional<int> chosen =
      AskTextNumber(this, m_catalog, m_textPage->CurrentTextIndex(),
                    ProductRecord(Texts().ProductIndex).MaxTextNumber);
  if (chosen) {
    SelectText(*chosen);
  }
}

} // namespace dz
