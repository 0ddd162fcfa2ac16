/*
 * Both helpers pass what Aside returns back through Replace under the current file name;
 * ArrangeTexts keeps the unsaved state, while ArrangeUnsaved sets it.
 */
#include "support/qt_arranged_texts.h"

#include "document/text_document.h"
#include "texts/td_texts.h"

namespace dz::test {

void ArrangeTexts(TextDocument& document, const std::function<void(TTdTexts&)>& arrange) {
  const auto arranged = document.Aside();
  arrange(*arranged);
  document.Replace(*arranged, document.FileName(), document.Unsaved());
}

void ArrangeUnsaved(TextDocument& document, bool unsaved) {
  document.Replace(*document.Aside(), document.FileName(), unsaved);
}

} // namespace dz::test
