// The file commands of the main window: New, Open, Save, Save As, Exit, with the save
// question, and the window caption. The document does the work; the window asks.

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/file_questions.h"
#include "mainwindow/save_over_question.h"
#include "mainwindow/text_page.h"
#include "platform/same_file.h"
#include "texts/td_texts.h"

namespace dz {

bool TDizAzuzForm::QuerySaveChanges() {
  // An edit still open in the box counts as unsaved too.
  m_textPage->StoreBoxText();
  if (!m_document->Unsaved()) {
    return true;
  }
  const std::string question =
      ExpandLineBreaks(m_catalog.LookupFormat("sSaveOrCancel", {CurrentFileName()}));
  const DialogButton buttons[] = {DialogButton::Yes, DialogButton::No, DialogButton::Cancel};
  switch (m_ui.Ask(question, buttons, MessageIcon::Warning)) {
  case DialogButton::No:
    return true;
  case DialogButton::Yes:
    FileSave1Execute();
    return !m_document->Unsaved();
  default:
    return false;
  }
}

void TDizAzuzForm::ReplaceTexts(const TTdTexts& built, const std::string& fileName, bool unsaved) {
  m_document->Replace(built, fileName, unsaved);
  m_diskChanges->Remember();
  if (!fileName.empty()) {
    m_recentFiles->Add(fileName);
  }
}

void TDizAzuzForm::FileNew1Execute() {
  if (!QuerySaveChanges()) {
    return;
  }
  const auto blank = m_document->Aside();
  blank->Clear();
  ReplaceTexts(*blank, "", false);
}

FileDialogRequest TDizAzuzForm::FileRequest(const FileDialogRequest& dialog) const {
  FileDialogRequest request = dialog;
  request.initialPath = CurrentFileName();
  return request;
}

void TDizAzuzForm::FileOpen1Execute() {
  if (!QuerySaveChanges()) {
    return;
  }
  if (const auto chosen = m_ui.AskOpenFileName(FileRequest(m_fileDialogs.open))) {
    OpenFile(*chosen);
  }
}

void TDizAzuzForm::OpenFile(const std::string& fileName) {
  // The name the document keeps names this file from any working folder.
  const std::string absolute = AbsoluteFileName(fileName);
  OfferLeftoverCopy(m_ui, m_catalog, absolute);
  BusyCursor busy(m_ui);
  if (const auto loaded = m_document->ReadFile(absolute)) {
    ReplaceTexts(*loaded, absolute, false);
  }
}

void TDizAzuzForm::FileSave1Execute() {
  m_textPage->StoreBoxText();
  if (CurrentFileName().empty()) {
    FileSaveAs1Execute();
    return;
  }
  switch (AskSaveOverFile()) {
  case SaveChoice::SaveAs:
    FileSaveAs1Execute();
    return;
  case SaveChoice::Cancel:
    return;
  case SaveChoice::Save:
    break;
  }
  if (!m_diskChanges->MayOverwrite()) {
    return;
  }
  OfferLeftoverCopy(m_ui, m_catalog, CurrentFileName());
  BusyCursor busy(m_ui);
  if (m_document->Save()) {
    m_diskChanges->Remember();
  }
}

// Texts past the model were read from the file and are not saved, and the reader may have
// changed others: writing over the file makes that permanent, which the user agrees to first.
TDizAzuzForm::SaveChoice TDizAzuzForm::AskSaveOverFile() {
  const std::string question = SaveOverFileQuestion(*m_document, m_catalog);
  if (question.empty()) {
    return SaveChoice::Save;
  }
  const DialogButton buttons[] = {DialogButton::Save, DialogButton::SaveAs, DialogButton::Cancel};
  switch (m_ui.Ask(question, buttons, MessageIcon::Warning)) {
  case DialogButton::Save:
    return SaveChoice::Save;
  case DialogButton::SaveAs:
    return SaveChoice::SaveAs;
  default:
    return SaveChoice::Cancel;
  }
}

void TDizAzuzForm::FileSaveAs1Execute() {
  m_textPage->StoreBoxText();
  auto chosen = m_ui.AskSaveFileName(FileRequest(m_fileDialogs.save));
  if (!chosen) {
    return;
  }
  chosen = AbsoluteFileName(*chosen);
  // Saving as the document's own file is a plain Save, which replaces nothing else.
  const bool ownFile = !CurrentFileName().empty() && IsSameFile(*chosen, CurrentFileName());
  if (!ownFile && !MayReplaceExisting(m_ui, m_catalog, *chosen)) {
    return;
  }
  OfferLeftoverCopy(m_ui, m_catalog, *chosen);
  BusyCursor busy(m_ui);
  // Only a file that was written may name the document and head the reopen list.
  if (m_document->SaveAs(*chosen)) {
    m_diskChanges->Remember();
    m_recentFiles->Add(*chosen);
  }
}

void TDizAzuzForm::FileExit1Execute() {
  close();
}

void TDizAzuzForm::UpdateCaption() {
  QString name =
      QString::fromStdString(std::filesystem::path(CurrentFileName()).filename().string());
  // "[*]" is where Qt shows the modified mark; a doubled one in a file name stays text.
  name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  setWindowTitle(QLatin1Char('[') + name + QLatin1String("][*] ") +
                 QString::fromStdString(m_catalog.Lookup("sMainCaption")));
  ShowModified();
}

// The text list shows the collection from its first row, and text 0 is in the box.
void TDizAzuzForm::ShowFirstText() {
  m_textPage->Reload();
  m_textPage->BrowseGridSelectCell(1, 1);
}

} // namespace dz
