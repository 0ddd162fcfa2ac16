// File > Import... and File > Export...: the texts to and from spreadsheet (CSV) files,
// for translators. An import replaces the collection as Open does, but the texts are no
// text file of their own afterwards: the window forgets the file name and counts them as
// unsaved, so they are not lost when the window closes.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/file_questions.h"
#include "mainwindow/text_page.h"
#include "platform/same_file.h"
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

namespace {

// The open file's name with `extension`, or with a number added where that file exists,
// so accepting the proposal never replaces a spreadsheet a translator sent back.
std::string FreeExportName(const std::filesystem::path& proposal) {
  constexpr int kMaxTries = 99;
  std::error_code error;
  if (!std::filesystem::exists(proposal, error)) {
    return proposal.string();
  }
  const std::filesystem::path stem = proposal.parent_path() / proposal.stem();
  for (int number = 2; number <= kMaxTries; ++number) {
    std::filesystem::path candidate = stem;
    candidate += " (" + std::to_string(number) + ")" + proposal.extension().string();
    if (!std::filesystem::exists(candidate, error)) {
      return candidate.string();
    }
  }
  return proposal.string();
}

} // namespace

std::optional<std::string> TDizAzuzForm::AskExportFileName(std::string_view filterKey,
                                                           std::string_view extension) {
  FileDialogRequest request = ExchangeRequest(filterKey, extension);
  if (!request.initialPath.empty()) {
    request.initialPath = FreeExportName(request.initialPath);
  }
  const auto chosen = m_ui.AskSaveFileName(request);
  if (!chosen) {
    return std::nullopt;
  }
  if (!CurrentFileName().empty() && IsSameFile(*chosen, CurrentFileName())) {
    m_ui.ShowInfo(m_catalog.LookupFormat("sOutputIsInput", {*chosen}));
    return std::nullopt;
  }
  if (!MayReplaceExisting(m_ui, m_catalog, *chosen)) {
    return std::nullopt;
  }
  return chosen;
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
  if (const auto chosen = AskExportFileName("sCsvFilter", "csv")) {
    BusyCursor busy(m_ui);
    SaveCsvFile(Texts(), *chosen, m_ui, m_catalog, SavedCsvSeparator());
  }
}

} // namespace dz
