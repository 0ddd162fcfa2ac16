#pragma once

// The file commands: New, Open, Save and Save As, with their actions, and the questions
// before texts are dropped or a file is written over. The document does the work; these
// commands ask the user first and keep the reopen list and the watch on the file on disk in
// step.

#include "platform/ui_services.h"

#include <QObject>

#include <string>

namespace dz {

class CommandWindow;
class DiskChanges;
class NationalStringList;
class RecentFilesMenu;
class TextDocument;

class FileCommands : public QObject {
  Q_OBJECT

public:
  // Makes New, Open, Save and Save As on `window`. Everything must outlive the commands.
  FileCommands(CommandWindow& window, TextDocument& document, DiskChanges& diskChanges,
               RecentFilesMenu& recentFiles, const NationalStringList& catalog, UiServices& ui);

  // True when the caller may discard or replace the collection: nothing was unsaved, the
  // user chose not to save, or the save succeeded.
  bool QuerySaveChanges();
  void New();
  void Open();
  // Loads `fileName`; on failure the loader has said why and nothing else changes.
  void OpenFile(const std::string& fileName);
  void Save();
  void SaveAs();
  // The open and save dialogs' filter and default extension, in the catalog's language.
  void SetDialogTexts(const std::string& extension, const std::string& filter);

private:
  enum class SaveChoice { Save, SaveAs, Cancel };
  // Before a save over the document's own file that would lose what the file holds.
  SaveChoice AskSaveOverFile();
  // `dialog` opening at the document's file.
  FileDialogRequest AtCurrentFile(const FileDialogRequest& dialog) const;

  void CreateActions();

  CommandWindow& m_window;
  TextDocument& m_document;
  DiskChanges& m_diskChanges;
  RecentFilesMenu& m_recentFiles;
  const NationalStringList& m_catalog;
  UiServices& m_ui;
  FileDialogRequest m_openDialog;
  FileDialogRequest m_saveDialog;
};

} // namespace dz
