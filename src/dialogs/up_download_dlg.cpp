#include "dialogs/up_download_dlg.h"

#include "dialogs/log_memo.h"
#include "dialogs/upload_thread.h"
#include "language/national_strings.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

TUpDownloadDlg::TUpDownloadDlg(UiServices& ui, const NationalStringList& catalog, QWidget* parent,
                               TickSource& ticks)
    : WorkerDialog(ui, parent, {}, ticks), m_catalog(catalog), m_gauge(new QProgressBar(this)),
      m_cancel(new QPushButton(this)) {
  setObjectName(QStringLiteral("UpDownloadDlg"));
  resize(480, 330);
  m_gauge->setObjectName(QStringLiteral("GaugeInfoProgress"));
  m_gauge->setTextVisible(false);
  QPalette blueBar = m_gauge->palette();
  blueBar.setColor(QPalette::Highlight, QColor(0, 0, 255));
  m_gauge->setPalette(blueBar);
  m_cancel->setObjectName(QStringLiteral("Cancel"));
  m_cancel->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&Memo(), 1);
  layout->addWidget(m_gauge);
  layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
  connect(m_cancel, &QPushButton::clicked, this, &TUpDownloadDlg::CancelClick);
}

TUpDownloadDlg::~TUpDownloadDlg() {
  ReleaseWorker(); // its hand-offs reach the gauge
}

bool TUpDownloadDlg::ReadFromDisplay(TTdTexts& texts, const DisplayPort& port) {
  RunTransfer(TransferDirection::Upload, texts, "sReadingTexts", port);
  return m_lastOutcome == TransferOutcome::Done;
}

void TUpDownloadDlg::WriteToDisplay(TTdTexts& texts, const DisplayPort& port) {
  RunTransfer(TransferDirection::Download, texts, "sWritingTexts", port);
}

bool TUpDownloadDlg::ReadForComparison(TTdTexts& into, const DisplayPort& port) {
  RunTransfer(TransferDirection::Upload, into, "sComparingTexts", port);
  return m_lastOutcome == TransferOutcome::Done;
}

void TUpDownloadDlg::RunTransfer(TransferDirection direction, TTdTexts& texts,
                                 std::string_view captionKey, const DisplayPort& port) {
  Memo().ClearLines();
  setWindowTitle(CatalogText(m_catalog, captionKey));
  m_cancel->setText(CatalogText(m_catalog, "sButtonCancel"));
  // Return must not stop a running transfer; only the finished window's OK takes it.
  m_cancel->setDefault(false);
  m_gauge->setRange(0, 1); // a range of 0 to 0 would make Qt animate the bar
  m_gauge->setValue(0);
  m_running = true;
  m_lastOutcome = TransferOutcome::Failed;
  // The done state is the only way out of the window: the worker has ended when it returns.
  const auto ended =
      RunWorker(std::make_unique<TUploadThread>(direction, texts, port, WorkerUi(), Ticks()));
  m_lastOutcome = static_cast<const TUploadThread&>(*ended).Outcome();
  if (const std::optional<TextsContent> result = TakeResult()) {
    texts.SetContent(*result);
  }
}

void TUpDownloadDlg::ShowProgress(int index, int count) {
  m_gauge->setRange(0, count > 0 ? count : 1);
  m_gauge->setValue(index);
  Memo().ReplaceLastLine(CatalogText(m_catalog, "sInfoTransferText", {index, count}));
}

// Escape and the window's close box end here, as does the button.
void TUpDownloadDlg::reject() {
  CancelClick();
}

void TUpDownloadDlg::CancelClick() {
  if (!m_running) {
    QDialog::reject();
    return;
  }
  m_cancel->setText(CatalogText(m_catalog, "sButtonStopping"));
  Worker()->requestInterruption();
}

void TUpDownloadDlg::WorkerDone() {
  m_running = false;
  m_cancel->setText(CatalogText(m_catalog, "sButtonOk"));
  m_cancel->setDefault(true);
  m_cancel->setFocus();
}

} // namespace dz
