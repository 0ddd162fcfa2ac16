/*
 * Runs New, Open, Save and Save As, and guards unsaved texts before they are replaced. New and
 * Open first pass QuerySaveChanges, which may itself save, and then hand a complete collection to
 * the window through TakeTexts. Save goes through its questions in order, writes, and then has
 * DiskChanges remember the result. It turns into Save As when the document has no name or the user
 * prefers another file.
 */
#include "mainwindow/file_commands.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "mainwindow/disk_changes.h"
#include "mainwindow/file_questions.h"
#include "mainwindow/recent_files_menu.h"
#include "mainwindow/save_over_question.h"
#include "mainwindow/window_questions.h"
#include "platform/same_file.h"
#include "texts/td_texts.h"

#include <QAction>

namespace dz {

FileCommands::FileCommands(CommandWindow& window, TextDocument& document, DiskChanges& diskChanges,
                           RecentFilesMenu& recentFiles, const NationalStringList& catalog,
                           UiServices& ui)
    : m_window(window), m_document(document), m_diskChanges(diskChanges),
      m_recentFiles(recentFiles), m_catalog(catalog), m_ui(ui) {
  CreateActions();
}

void FileCommands::CreateActions() {
  // Built-in captions; the catalog's texts replace them when the interface texts apply.
  const auto add = [this](const ActionSpec& wanted, MenuPlace place, void (FileCommands::*run)()) {
    QAction* action = m_window.AddAction(wanted, place);
    connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return action;
  };
  QAction* newFile = add({"FileNew1", "&New", "file_new", QKeySequence(Qt::CTRL | Qt::Key_N)},
                         MenuPlace::FileNew, &FileCommands::New);
  QAction* open = add({"FileOpen1", "&Open...", "file_open", QKeySequence(Qt::CTRL | Qt::Key_O)},
                      MenuPlace::FileOpen, &FileCommands::Open);
  QAction* save = add({"FileSave1", "&Save", "file_save", QKeySequence(Qt::CTRL | Qt::Key_S)},
                      MenuPlace::FileSave, &FileCommands::Save);
  add({"FileSaveAs1", "Save &As..."}, MenuPlace::FileSave, &FileCommands::SaveAs);
  for (QAction* action : {newFile, open, save}) {
    m_window.AddToolButton(action, ToolPlace::File, nullptr);
  }
}

bool FileCommands::QuerySaveChanges() {
  // Comes before the Unsaved test, so that the test is made on the texts as stored.
  m_window.StoredTexts();
  if (!m_document.Unsaved()) {
    return true;
  }
  const std::string question =
      m_catalog.LookupMessage("sSaveOrCancel", {QuotedPath(m_document.FileName())});
  switch (questions::kSaveChanges.Ask(m_ui, question, MessageIcon::Warning)) {
  // No gives up the changes and lets the caller go on. Cancel, or any other answer, stops it.
  case DialogButton::No:
    return true;
  case DialogButton::Yes:
    Save();
    // Save can end without writing, so its outcome is read from the document. If an unnamed
    // document's Save As dialog is cancelled, the texts are still unsaved, this returns false and
    // the caller keeps them.
    return !m_document.Unsaved();
  default:
    return false;
  }
}

void FileCommands::SetDialogTexts(const std::string& extension, const std::string& filter) {
  // Both dialogs share one extension and filter, so a file saved under the default extension is
  // listed when opening.
  for (FileDialogRequest* dialog : {&m_saveDialog, &m_openDialog}) {
    dialog->defaultExtension = extension;
    dialog->filter = filter;
  }
}

void FileCommands::New() {
  if (!QuerySaveChanges()) {
    return;
  }
  const auto blank = m_document.Aside();
  blank->Clear();
  // The empty name means no file yet, so the next Save asks for one. `false` marks the blank texts
  // as having nothing to save.
  m_window.TakeTexts(*blank, "", false);
}

FileDialogRequest FileCommands::AtCurrentFile(const FileDialogRequest& dialog) const {
  // Works on a copy, because the path depends on the document of the moment while the stored
  // dialogs keep just the extension and filter.
  FileDialogRequest request = dialog;
  request.initialPath = m_document.FileName();
  return request;
}

void FileCommands::Open() {
  if (!QuerySaveChanges()) {
    return;
  }
  if (const auto chosen = m_ui.AskOpenFileName(AtCurrentFile(m_openDialog))) {
    OpenFile(*chosen);
  }
}

void FileCommands::OpenFile(const std::string& fileName) {
  // The name the document keeps names this file from any working folder.
  const std::string absolute = AbsoluteFileName(fileName);
  // Settled before ReadFile, so that the file is read after the user has answered.
  OfferLeftoverCopy(m_ui, m_catalog, absolute);
  BusyCursor busy(m_ui);
  // An empty result leaves the current texts and file name as they were.
  if (const auto loaded = m_document.ReadFile(absolute)) {
    m_window.TakeTexts(*loaded, absolute, false);
  }
}

void FileCommands::Save() {
  m_window.StoredTexts();
  if (m_document.FileName().empty()) {
    SaveAs();
    return;
  }
  // Asked before anything touches the disk. Save As leaves here without the overwrite check below,
  // which concerns the document's current file.
  switch (AskSaveOverFile()) {
  case SaveChoice::SaveAs:
    SaveAs();
    return;
  case SaveChoice::Cancel:
    return;
  case SaveChoice::Save:
    break;
  }
  if (!m_diskChanges.MayOverwrite()) {
    return;
  }
  OfferLeftoverCopy(m_ui, m_catalog, m_document.FileName());
  BusyCursor busy(m_ui);
  if (m_document.Save()) {
    // Runs only after a successful write, so that a failed save does not count as the known state
    // of the file.
    m_diskChanges.Remember();
  }
}

// Texts past the model were read from the file and are not saved, and the reader may have
// changed others: writing over the file makes that permanent, which the user agrees to first.
FileCommands::SaveChoice FileCommands::AskSaveOverFile() {
  const std::string question = SaveOverFileQuestion(m_document, m_catalog);
  // An empty question means there is nothing to warn about, so an ordinary save goes ahead without
  // a prompt.
  if (question.empty()) {
    return SaveChoice::Save;
  }
  switch (questions::kSaveOverFile.Ask(m_ui, question, MessageIcon::Warning)) {
  case DialogButton::Save:
    return SaveChoice::Save;
  case DialogButton::SaveAs:
    return SaveChoice::SaveAs;
  // Closing the question without a choice counts as Cancel, so the file is not written.
  default:
    return SaveChoice::Cancel;
  }
}

void FileCommands::SaveAs() {
  m_window.StoredTexts();
  auto chosen = m_ui.AskSaveFileName(AtCurrentFile(m_saveDialog));
  if (!chosen) {
    return;
  }
  // Made absolute before it is compared, written, kept as the document's name or added to the
  // recent files, so that it does not depend on the working folder.
  chosen = AbsoluteFileName(*chosen);
  const std::string& current = m_document.FileName();
  // Saving as the document's own file is a plain Save, which replaces nothing else.
  const bool ownFile = !current.empty() && IsSameFile(*chosen, current);
  // The document's own file skips the question about replacing. An unnamed document has no own
  // file, so any existing target is asked about.
  if (!ownFile && !MayReplaceExisting(m_ui, m_catalog, *chosen)) {
    return;
  }
  OfferLeftoverCopy(m_ui, m_catalog, *chosen);
  BusyCursor busy(m_ui);
  // Only a file that was written may name the document and head the reopen list.
  if (m_document.SaveAs(*chosen)) {
    m_diskChanges.Remember();
    m_recentFiles.Add(*chosen);
  }
}

} // namespace dz
