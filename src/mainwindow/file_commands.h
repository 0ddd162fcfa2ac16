#pragma once

// The file commands: New, Open, Save and Save As, with the questions before texts are
// dropped or a file is written over. The document does the work; these commands ask the
// user first and keep the reopen list and the watch on the file on disk in step.

#include "platform/ui_services.h"

#include <functional>
#include <string>

namespace dz {

class DiskChanges;
class NationalStringList;
class RecentFilesMenu;
class TextDocument;
class TTdTexts;

class FileCommands {
public:
  // Stores an edit still open in the box, which counts as unsaved too.
  using StorePendingEdit = std::function<void()>;
  // Everything must outlive the commands.
  FileCommands(TextDocument& document, DiskChanges& diskChanges, RecentFilesMenu& recentFiles,
               const NationalStringList& catalog, UiServices& ui,
               StorePendingEdit storePendingEdit);
  FileCommands(const FileCommands&) = delete;
  FileCommands& operator=(const FileCommands&) = delete;

  // True when the caller may discard or replace the collection: nothing was unsaved, the
  // user chose not to save, or the save succeeded.
  bool QuerySaveChanges();
  void New();
  void Open();
  // Loads `fileName`; on failure the loader has said why and nothing else changes.
  void OpenFile(const std::string& fileName);
  void Save();
  void SaveAs();
  // Replaces the texts by `built` (see TextDocument::Replace).
  void Take(const TTdTexts& built, const std::string& fileName, bool unsaved);
  // The open and save dialogs' filter and default extension, in the catalog's language.
  void SetDialogTexts(const std::string& extension, const std::string& filter);

private:
  enum class SaveChoice { Save, SaveAs, Cancel };
  // Before a save over the document's own file that would lose what the file holds.
  SaveChoice AskSaveOverFile();
  // `dialog` opening at the document's file.
  FileDialogRequest AtCurrentFile(const FileDialogRequest& dialog) const;

  TextDocument& m_document;
  DiskChanges& m_diskChanges;
  RecentFilesMenu& m_recentFiles;
  const NationalStringList& m_catalog;
  UiServices& m_ui;
  StorePendingEdit m_storePendingEdit;
  FileDialogRequest m_openDialog;
  FileDialogRequest m_saveDialog;
};

} // namespace dz
