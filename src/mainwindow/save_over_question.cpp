/*
 * Checks the document for each kind of loss in turn and joins one catalog message per loss found,
 * so the result stays empty when neither applies.
 */
#include "mainwindow/save_over_question.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "document/text_document.h"
#include "language/national_strings.h"

#include <filesystem>

namespace dz {

std::string SaveOverFileQuestion(const TextDocument& document, const NationalStringList& catalog) {
  const std::string name = std::filesystem::path(document.FileName()).filename().string();
  std::string question;
  const auto add = [&](const char* key) {
    // With both losses the messages stand as two paragraphs; a single one gets no leading blank
    // line.
    question += question.empty() ? "" : "\n\n";
    question += catalog.LookupMessage(key, {QuotedPath(name)});
  };
  if (document.HoldsTextsBeyondModel()) {
    add("sSaveDropsTexts");
  }
  if (!document.ReaderChanges().Empty()) {
    add("sReaderChangedSave");
  }
  return question;
}

} // namespace dz
