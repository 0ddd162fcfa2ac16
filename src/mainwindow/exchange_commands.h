#pragma once

// The commands that take the texts to and from other formats: Import and Export of
// spreadsheet (CSV) files, for translators, and Print, Print Preview and Export as PDF, the
// same pages on a printer, in the preview and in a PDF file.

#include "platform/ui_services.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QWidget;

namespace dz {

class NationalStringList;
class TextDocument;
class TTdTexts;
struct PrintoutOptions;

class ExchangeCommands {
public:
  struct Hooks {
    std::function<void()> storePendingEdit; // an edit still open in the box
    std::function<bool()> mayReplaceTexts;  // asks to save unsaved texts first
    // Takes imported texts in place of the document's, as unsaved texts of no file.
    std::function<void(const TTdTexts& texts)> takeImported;
  };
  // The printer dialogs open over `window`; `printEmptyTexts` is checked when the printout
  // includes empty texts. Everything must outlive the commands.
  ExchangeCommands(TextDocument& document, const NationalStringList& catalog, UiServices& ui,
                   QWidget& window, const QAction& printEmptyTexts, Hooks hooks);
  ExchangeCommands(const ExchangeCommands&) = delete;
  ExchangeCommands& operator=(const ExchangeCommands&) = delete;

  void Import();
  void Export();
  void Print();
  void PrintPreview();
  void ExportPdf();

private:
  // A dialog for another format, offering the current file's name with `extension`.
  FileDialogRequest Request(std::string_view filterKey, std::string_view extension) const;
  // The name to export to, asked with a proposal that names no file there is; nothing when
  // the user cancels, declines to replace a file, or chooses the open file itself.
  std::optional<std::string> AskExportFileName(std::string_view filterKey,
                                               std::string_view extension);
  PrintoutOptions PrintoutChoice();

  TextDocument& m_document;
  const NationalStringList& m_catalog;
  UiServices& m_ui;
  QWidget& m_window;
  const QAction& m_printEmptyTexts;
  Hooks m_hooks;
};

} // namespace dz
