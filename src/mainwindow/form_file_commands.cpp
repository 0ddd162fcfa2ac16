// The file commands of the main window: New, Open, Save, Save As, Exit, with the save
// question, and the window caption.

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

namespace dz {

bool TDizAzuzForm::QuerySaveChanges() {
  // An edit still open in the box counts as unsaved too.
  m_textPage->StoreBoxText();
  if (!m_texts->Modified) {
    return true;
  }
  const std::string question =
      ExpandLineBreaks(m_catalog.LookupFormat("sSaveOrCancel", {m_currentFileName}));
  const DialogButton buttons[] = {DialogButton::Yes, DialogButton::No, DialogButton::Cancel};
  switch (m_ui.Ask(question, buttons, MessageIcon::Warning)) {
  case DialogButton::No:
    return true;
  case DialogButton::Yes:
    FileSave1Execute();
    return !m_texts->Modified;
  default:
    return false;
  }
}

void TDizAzuzForm::FileNew1Execute() {
  if (!QuerySaveChanges()) {
    return;
  }
  m_currentFileName.clear();
  m_texts->Clear();
  AdaptToProduct();
  m_textPage->ClearBox();
  ShowFirstText();
  StartFreshHistory();
  UpdateCaption();
}

FileDialogRequest TDizAzuzForm::FileRequest(const FileDialogRequest& dialog) const {
  FileDialogRequest request = dialog;
  request.initialPath = m_currentFileName;
  return request;
}

void TDizAzuzForm::FileOpen1Execute() {
  if (!QuerySaveChanges()) {
    return;
  }
  if (const auto chosen = m_ui.AskOpenFileName(FileRequest(m_openDialog))) {
    OpenFile(*chosen);
  }
}

void TDizAzuzForm::OpenFile(const std::string& fileName) {
  BusyCursor busy(m_ui);
  if (!m_texts->LoadFromFile(fileName)) {
    return;
  }
  AdaptToProduct();
  m_currentFileName = fileName;
  ShowFirstText();
  StartFreshHistory();
  UpdateRecentFiles(m_currentFileName);
  UpdateCaption();
}

void TDizAzuzForm::FileSave1Execute() {
  m_textPage->StoreBoxText();
  if (m_currentFileName.empty()) {
    FileSaveAs1Execute();
    return;
  }
  BusyCursor busy(m_ui);
  if (m_texts->SaveToFile(m_currentFileName)) {
    MarkSaved();
  }
}

void TDizAzuzForm::FileSaveAs1Execute() {
  m_textPage->StoreBoxText();
  const auto chosen = m_ui.AskSaveFileName(FileRequest(m_saveDialog));
  if (!chosen) {
    return;
  }
  BusyCursor busy(m_ui);
  // Only a file that was written may name the document and head the reopen list.
  if (!m_texts->SaveToFile(*chosen)) {
    return;
  }
  MarkSaved();
  m_currentFileName = *chosen;
  UpdateRecentFiles(m_currentFileName);
  UpdateCaption();
}

void TDizAzuzForm::FileExit1Execute() {
  close();
}

void TDizAzuzForm::UpdateCaption() {
  QString name =
      QString::fromStdString(std::filesystem::path(m_currentFileName).filename().string());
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
