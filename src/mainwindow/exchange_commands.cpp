/*
 * Carries the texts out to CSV, paper and PDF and brings them in from CSV. The commands that write
 * or print call StoredTexts on the window before they open a dialog, then read the document's
 * texts. Both exports get their file name from AskExportFileName, which settles every question
 * about the target, so the writing starts without further prompts. Print, preview and PDF share
 * the options of PrintoutChoice, which keeps their pages alike.
 */
#include "mainwindow/exchange_commands.h"

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "mainwindow/file_questions.h"
#include "mainwindow/text_printout.h"
#include "platform/same_file.h"
#include "texts/csv_file.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <filesystem>

namespace dz {
namespace {

// The open file's name with `extension`, or with a number added where that file exists,
// so accepting the proposal never replaces a spreadsheet a translator sent back.
std::string FreeExportName(const std::filesystem::path& proposal) {
  constexpr int kMaxTries = 99;
  std::error_code error;
  // The overload with an error code does not throw. A path that cannot be checked reads as not
  // existing and is proposed as it is.
  if (!std::filesystem::exists(proposal, error)) {
    return proposal.string();
  }
  const std::filesystem::path stem = proposal.parent_path() / proposal.stem();
  // With texts.csv and "texts (2).csv" present, the proposal is "texts (3).csv". When every number
  // up to 99 is taken, the plain name is returned, and AskExportFileName still asks before
  // replacing it.
  for (int number = 2; number <= kMaxTries; ++number) {
    std::filesystem::path candidate = stem;
    // += appends to the file name itself, where / would start a new path component.
    candidate += " (" + std::to_string(number) + ")" + proposal.extension().string();
    if (!std::filesystem::exists(candidate, error)) {
      return candidate.string();
    }
  }
  return proposal.string();
}

} // namespace

ExchangeCommands::ExchangeCommands(CommandWindow& window, TextDocument& document,
                                   const NationalStringList& catalog, UiServices& ui)
    : m_window(window), m_document(document), m_catalog(catalog), m_ui(ui) {
  CreateActions();
}

void ExchangeCommands::CreateActions() {
  // The key is a separate argument so that the specs can stay short. Left out, it is an empty
  // sequence, which means no shortcut.
  const auto add = [this](const ActionSpec& wanted, MenuPlace place,
                          void (ExchangeCommands::*run)(), QKeySequence key = {}) {
    ActionSpec keyed = wanted;
    keyed.shortcut = key;
    connect(m_window.AddAction(keyed, place), &QAction::triggered, this,
            [this, run] { (this->*run)(); });
  };
  add({"FileImport1", "&Import..."}, MenuPlace::FileExchange, &ExchangeCommands::Import);
  add({"FileExport1", "&Export..."}, MenuPlace::FileExchange, &ExchangeCommands::Export);
  add({"FilePrint1", "&Print..."}, MenuPlace::FilePrint, &ExchangeCommands::Print,
      QKeySequence(Qt::CTRL | Qt::Key_P));
  add({"FilePrintPreview1", "Print Pre&view..."}, MenuPlace::FilePrint,
      &ExchangeCommands::PrintPreview);
  add({"FileExportPdf1", "Export as P&DF..."}, MenuPlace::FilePrint, &ExchangeCommands::ExportPdf);
  // Runs no command of its own: PrintoutChoice reads its check mark when a printout starts.
  m_printEmptyTexts =
      m_window.AddAction({"FilePrintEmptyTexts", "Print E&mpty Texts"}, MenuPlace::FilePrint);
  m_printEmptyTexts->setCheckable(true);
}

FileDialogRequest ExchangeCommands::Request(std::string_view filterKey,
                                            std::string_view extension) const {
  FileDialogRequest request;
  request.filter = m_catalog.Lookup(filterKey);
  request.defaultExtension = std::string{extension};
  if (!m_document.FileName().empty()) {
    // Swaps the extension and keeps the folder: letters.txt becomes letters.csv. replace_extension
    // adds the dot that `extension` lacks. A document without a name leaves the path empty.
    request.initialPath =
        std::filesystem::path(m_document.FileName()).replace_extension(extension).string();
  }
  return request;
}

std::optional<std::string> ExchangeCommands::AskExportFileName(std::string_view filterKey,
                                                               std::string_view extension) {
  FileDialogRequest request = Request(filterKey, extension);
  if (!request.initialPath.empty()) {
    request.initialPath = FreeExportName(request.initialPath);
  }
  const auto chosen = m_ui.AskSaveFileName(request);
  if (!chosen) {
    return std::nullopt;
  }
  const std::string& current = m_document.FileName();
  // Tested before the question about replacing, so the open file is refused outright and cannot be
  // overwritten by agreeing. IsSameFile is asked instead of comparing names, as one file can be
  // spelled in several ways.
  if (!current.empty() && IsSameFile(*chosen, current)) {
    m_ui.ShowInfo(m_catalog.LookupFormat("sOutputIsInput", {*chosen}));
    return std::nullopt;
  }
  if (!MayReplaceExisting(m_ui, m_catalog, *chosen)) {
    return std::nullopt;
  }
  return chosen;
}

// An import replaces the collection as Open does, but the texts are no text file of their
// own afterwards: they count as unsaved, so they are not lost when the window closes.
void ExchangeCommands::Import() {
  // Asked before the file dialog, so a refusal ends the import with no file chosen.
  if (!m_window.MayReplaceTexts()) {
    return;
  }
  const auto chosen = m_ui.AskOpenFileName(Request("sCsvFilter", "csv"));
  if (!chosen) {
    return;
  }
  BusyCursor busy(m_ui);
  const auto imported = m_document.Aside();
  // The file is loaded into the collection from Aside, and the window takes it over only when the
  // load succeeds. The empty name and `true` leave the document without a file and unsaved.
  if (LoadCsvFile(*imported, *chosen, m_ui, m_catalog)) {
    m_window.TakeTexts(*imported, "", true);
  }
}

void ExchangeCommands::Export() {
  const TTdTexts& texts = m_window.StoredTexts();
  if (const auto chosen = AskExportFileName("sCsvFilter", "csv")) {
    // Begins after the dialogs, so the busy cursor does not show while the user is still choosing.
    BusyCursor busy(m_ui);
    SaveCsvFile(texts, *chosen, m_ui, m_catalog, SavedCsvSeparator());
  }
}

PrintoutOptions ExchangeCommands::PrintoutChoice() {
  // Called for its effect, as the result is not used: the callers read the texts from the document
  // afterwards.
  m_window.StoredTexts();
  // The time is taken once per command, so all pages carry the same one, even when the preview
  // paints them again.
  return {m_document.FileName(), m_printEmptyTexts->isChecked(), QDateTime::currentDateTime()};
}

void ExchangeCommands::Print() {
  const PrintoutOptions options = PrintoutChoice();
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, &m_window.Window());
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  BusyCursor busy(m_ui);
  if (!PaintTextPages(printer, m_document.Texts(), options, m_catalog)) {
    m_ui.ShowInfo(m_catalog.Lookup("sPrintError"));
  }
}

void ExchangeCommands::PrintPreview() {
  const PrintoutOptions options = PrintoutChoice();
  QPrintPreviewDialog dialog(&m_window.Window());
  dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
  // The preview emits this each time it needs the pages, for example after a change of paper or
  // orientation. Capturing `options` by reference holds because exec blocks and the dialog is
  // destroyed before `options`.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [this, &options](QPrinter* printer) {
                     PaintTextPages(*printer, m_document.Texts(), options, m_catalog);
                   });
  dialog.exec();
}

void ExchangeCommands::ExportPdf() {
  const PrintoutOptions options = PrintoutChoice();
  const auto chosen = AskExportFileName("sPdfFilter", "pdf");
  if (!chosen) {
    return;
  }
  // Declared outside the block so that the busy cursor has ended by the time a failure is
  // reported.
  bool written = false;
  {
    BusyCursor busy(m_ui);
    written = WriteTextsPdf(*chosen, m_document.Texts(), options, m_catalog);
  }
  if (!written) {
    m_ui.ShowInfo(m_catalog.LookupFormat("sPdfWriteError", {*chosen}));
  }
}

} // namespace dz
