// File > Print..., Print Preview... and Export as PDF...: the same pages on a printer, in
// the preview and in a PDF file.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_page.h"
#include "mainwindow/text_printout.h"
#include "texts/td_texts.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace dz {

// Sends the same text pages to a printer, a preview or a PDF file. Each command first calls
// PrintoutChoice, which stores what the text box still holds and then fixes the file name, the
// choice on empty texts and the time, so repeated painting within one command uses the same
// values. Cancelling the print dialog or the file choice ends the command before anything is
// painted.
PrintoutOptions TDizAzuzForm::PrintoutChoice() {
  m_textPage->StoreBoxText();
  return {CurrentFileName(), m_actions.file.FilePrintEmptyTexts->isChecked(),
          QDateTime::currentDateTime()};
}

void TDizAzuzForm::FilePrint1Execute() {
  const PrintoutOptions options = PrintoutChoice();
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  BusyCursor busy(m_ui);
  if (!PaintTextPages(printer, Texts(), options, m_catalog)) {
    m_ui.ShowInfo(m_catalog.Lookup("sPrintError"));
  }
}

void TDizAzuzForm::FilePrintPreview1Execute() {
  const PrintoutOptions options = PrintoutChoice();
  QPrintPreviewDialog dialog(this);
  dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
  // The preview may ask for painting more than once; options can be captured by reference because
  // exec blocks until the dialog closes.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &options](QPrinter* printer) {
    PaintTextPages(*printer, Texts(), options, m_catalog);
  });
  dialog.exec();
}

void TDizAzuzForm::FileExportPdf1Execute() {
  const PrintoutOptions options = PrintoutChoice();
  const auto chosen = AskExportFileName("sPdfFilter", "pdf");
  if (!chosen) {
    return;
  }
  bool written = false;
  {
    // The inner block ends the busy cursor before a failure message opens.
    BusyCursor busy(m_ui);
    written = WriteTextsPdf(*chosen, Texts(), options, m_catalog);
  }
  if (!written) {
    m_ui.ShowInfo(m_catalog.LookupFormat("sPdfWriteError", {*chosen}));
  }
}

} // namespace dz
