// File > Import... and File > Export...: the texts to and from spreadsheet (CSV) files,
// for translators. An import replaces the collection as Open does, but the texts are no
// text file of their own afterwards: the window forgets the file name and counts them as
// unsaved, so they are not lost when the window closes.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_page.h"
#include "texts/csv_file.h"
#include "texts/td_texts.h"

namespace dz {

FileDialogRequest TDizAzuzForm::ExchangeRequest(std::string_view filterKey,
                                                std::string_view extension) const {
  FileDialogRequest request;
  request.filter = m_catalog.Lookup(filterKey);
  request.defaultExtension = std::string{extension};
  if (!CurrentFileName().empty()) {
    request.initialPath =
        std::filesystem::path(CurrentFileName()).replace_extension(extension).string();
  }
  return request;
}

void TDizAzuzForm::FileImport1Execute() {
  if (!QuerySaveChanges()) {
    return;
  }
  const auto chosen = m_ui.AskOpenFileName(ExchangeRequest("sCsvFilter", "csv"));
  if (!chosen) {
    return;
  }
  BusyCursor busy(m_ui);
  const auto imported = m_document->Aside();
  if (LoadCsvFile(*imported, *chosen, m_ui, m_catalog)) {
    ReplaceTexts(*imported, "", true);
  }
}

void TDizAzuzForm::FileExport1Execute() {
  m_textPage->StoreBoxText();
  if (const auto chosen = m_ui.AskSaveFileName(ExchangeRequest("sCsvFilter", "csv"))) {
    BusyCursor busy(m_ui);
    SaveCsvFile(Texts(), *chosen, m_ui, m_catalog);
  }
}

} // namespace dz
