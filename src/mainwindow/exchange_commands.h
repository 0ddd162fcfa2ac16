#pragma once

// The commands that take the texts to and from other formats: Import and Export of
// spreadsheet (CSV) files, for translators, and Print, Print Preview and Export as PDF, the
// same pages on a printer, in the preview and in a PDF file.

#include "platform/ui_services.h"

#include <QObject>

#include <optional>
#include <string>
#include <string_view>

class QAction;

namespace dz {

class CommandWindow;
class NationalStringList;
class TextDocument;
class TTdTexts;
struct PrintoutOptions;

class ExchangeCommands : public QObject {
  Q_OBJECT

public:
  // Makes Import, Export, Print, Print Preview, Export as PDF and Print Empty Texts on
  // `window`, over which the printer dialogs open. Everything must outlive the commands.
  ExchangeCommands(CommandWindow& window, TextDocument& document, const NationalStringList& catalog,
                   UiServices& ui);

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
  // The options of a printout of the texts as stored, with the texts.
  PrintoutOptions PrintoutChoice();
  void CreateActions();

  CommandWindow& m_window;
  TextDocument& m_document;
  const NationalStringList& m_catalog;
  UiServices& m_ui;
  QAction* m_printEmptyTexts = nullptr; // checked: the printout includes empty texts
};

} // namespace dz
