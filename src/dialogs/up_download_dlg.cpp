/*
 * Shows one transfer with a display in a modal window: a read, a write, a comparison or a write of
 * differences. The four public transfer methods all go through RunTransfer, which resets the
 * widgets, gives the job a copy of the texts and returns once the job has ended; each method then
 * decides what to take from the JobEnd. While m_running is set, the button, Escape and the close
 * box only ask the job to stop; JobDone clears it and turns the same button into OK, which closes
 * the window.
 */
#include "dialogs/up_download_dlg.h"

#include "dialogs/job_record.h"
#include "dialogs/log_memo.h"
#include "language/national_strings.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

namespace {
// The protocol view keeps the newest lines of a long transfer; the trace file has them all.
constexpr int kMaxProtocolLines = 20000;
} // namespace

TUpDownloadDlg::TUpDownloadDlg(UiServices& ui, const NationalStringList& catalog, QWidget* parent,
                               TickSource& ticks, LineFactory lines)
    : JobDialog(ui, parent, {}, ticks, std::move(lines)), m_catalog(catalog),
      m_gauge(new QProgressBar(this)), m_cancel(new QPushButton(this)),
      m_reasonLabel(new QLabel(this)), m_reason(new QLineEdit(this)),
      m_protocolButton(new QPushButton(this)), m_protocol(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("UpDownloadDlg"));
  resize(480, 330);
  m_gauge->setObjectName(QStringLiteral("GaugeInfoProgress"));
  m_gauge->setTextVisible(false);
  QPalette blueBar = m_gauge->palette();
  blueBar.setColor(QPalette::Highlight, QColor(0, 0, 255));
  m_gauge->setPalette(blueBar);
  m_cancel->setObjectName(QStringLiteral("Cancel"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Return typed in the
  // reason field would then press one.
  m_cancel->setAutoDefault(false);
  m_reason->setObjectName(QStringLiteral("EditTransferReason"));
  m_reasonLabel->setBuddy(m_reason);
  m_protocolButton->setObjectName(QStringLiteral("ProtocolButton"));
  m_protocolButton->setCheckable(true);
  m_protocolButton->setAutoDefault(false);
  m_protocol->setObjectName(QStringLiteral("ProtocolView"));
  m_protocol->setReadOnly(true);
  m_protocol->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Beyond this limit the view drops its oldest line for each new one.
  m_protocol->setMaximumBlockCount(kMaxProtocolLines);
  m_protocol->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_protocol->setVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&Memo(), 1);
  // Memo and protocol view share the spare height equally; while the view is hidden, the memo gets
  // all of it.
  layout->addWidget(m_protocol, 1);
  layout->addWidget(m_gauge);
  auto* reasonRow = new QHBoxLayout;
  reasonRow->addWidget(m_reasonLabel);
  reasonRow->addWidget(m_reason, 1);
  layout->addLayout(reasonRow);
  AskReason(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_protocolButton);
  buttons->addStretch(1);
  buttons->addWidget(m_cancel);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(m_cancel, &QPushButton::clicked, this, &TUpDownloadDlg::CancelClick);
  connect(m_protocolButton, &QPushButton::toggled, m_protocol, &QWidget::setVisible);
  // Lines are appended while the view is hidden too, so opening it in mid-transfer shows what came
  // before.
  connect(&Jobs(), &DisplayJobThread::TraceLine, m_protocol, &QPlainTextEdit::appendPlainText);
}

TUpDownloadDlg::~TUpDownloadDlg() {
  ReleaseJob(); // its hand-offs reach the gauge
}

// The field's visibility also decides whether RunTransfer puts a reason into the record.
void TUpDownloadDlg::AskReason(bool ask) {
  m_reasonLabel->setVisible(ask);
  m_reason->setVisible(ask);
}

bool TUpDownloadDlg::ReadFromDisplay(TTdTexts& texts, const DisplayPort& port) {
  // A read that was stopped, failed or gave no end leaves `texts` as they were.
  const std::optional<JobEnd> end = RunTransfer(JobKind::Read, texts, "sReadingTexts", port);
  if (!end || end->result.outcome != TransferOutcome::Done) {
    return false;
  }
  texts.SetContent(end->texts);
  return true;
}

void TUpDownloadDlg::WriteToDisplay(TTdTexts& texts, const DisplayPort& port) {
  // Whatever else happened, the texts take the model the display may have given them.
  if (const std::optional<JobEnd> end = RunTransfer(JobKind::Write, texts, "sWritingTexts", port)) {
    texts.SetContent(end->texts);
  }
}

std::optional<DisplayComparison> TUpDownloadDlg::CompareWithDisplay(const TTdTexts& texts,
                                                                    const DisplayPort& port) {
  std::optional<JobEnd> end = RunTransfer(JobKind::Verify, texts, "sComparingTexts", port);
  if (!end || end->result.outcome != TransferOutcome::Done) {
    return std::nullopt;
  }
  // `end` is not const so that both parts can be moved out instead of copied.
  return DisplayComparison{std::move(end->display), std::move(end->result.differences)};
}

std::optional<DisplayComparison> TUpDownloadDlg::WriteDifferences(const TTdTexts& texts,
                                                                  const TextsContent& compared,
                                                                  const DisplayPort& port,
                                                                  const std::string& backupFolder) {
  // `compared` goes into the order beside the full texts. The differences returned are not the
  // job's own list: they are found anew below, between `texts` and the display contents the job
  // handed back.
  std::optional<JobEnd> end =
      RunTransfer(JobKind::WriteDifferences, texts, "sWritingTexts", port, compared, backupFolder);
  if (!end || end->result.outcome != TransferOutcome::Done) {
    return std::nullopt;
  }
  TTdTexts display{Ui(), m_catalog};
  // Filled first, because the next line moves end->display away; FindDifferences works on this
  // collection.
  display.SetContent(end->display);
  return DisplayComparison{std::move(end->display), FindDifferences(texts, display)};
}

std::optional<JobEnd> TUpDownloadDlg::RunTransfer(JobKind kind, const TTdTexts& texts,
                                                  std::string_view captionKey,
                                                  const DisplayPort& port,
                                                  std::optional<TextsContent> compared,
                                                  const std::string& backupFolder) {
  // The window is used again for later transfers, so whatever the last one left is cleared and the
  // captions are fetched from the catalog each time.
  Memo().ClearLines();
  m_protocol->clear();
  m_protocolButton->setText(CatalogText(m_catalog, "sProtocolView"));
  setWindowTitle(CatalogText(m_catalog, captionKey));
  m_reasonLabel->setText(CatalogText(m_catalog, "sTransferReason"));
  m_reason->clear();
  m_cancel->setText(CatalogText(m_catalog, "sButtonCancel"));
  // Return must not stop a running transfer; only the finished window's OK takes it.
  m_cancel->setDefault(false);
  m_gauge->setRange(0, 1); // a range of 0 to 0 would make Qt animate the bar
  m_gauge->setValue(0);
  // Set before the job starts, since a click during RunJob would otherwise close the window
  // instead of stopping the job.
  m_running = true;
  // If RunJob gives no end, no record remains, rather than that of the transfer before.
  m_record.reset();
  // The done state is the only way out of the window: the job has ended when it returns.
  JobOrder order{kind, port, texts.Content(), &m_catalog};
  order.compared = std::move(compared);
  order.backupFolder = backupFolder;
  std::optional<JobEnd> end = RunJob(std::move(order));
  m_running = false; // also when the window was taken down under the job
  if (end) {
    m_record = JobRecord(*end, port);
    // The window has been closed: the reason is as the user left it.
    if (m_reason->isVisibleTo(this)) {
      // The test is isVisibleTo because isVisible is false for every child of a closed window.
      // Blanks around the reason are cut, so one of blanks alone is stored as an empty string.
      m_record->reason = m_reason->text().trimmed().toStdString();
    }
  }
  return end;
}

void TUpDownloadDlg::ShowProgress(int index, int count) {
  // The range comes before the value because QProgressBar ignores a value outside its range:
  // coming from 0 to 1, index 3 of 12 would not show. A count of 0 gives the range 0 to 1.
  m_gauge->setRange(0, count > 0 ? count : 1);
  m_gauge->setValue(index);
  // Replacing the last line keeps the progress on one memo line instead of adding a line per step.
  Memo().ReplaceLastLine(CatalogText(m_catalog, "sInfoTransferText", {index, count}));
}

// Escape and the window's close box end here, as does the button.
void TUpDownloadDlg::reject() {
  CancelClick();
}

void TUpDownloadDlg::CancelClick() {
  if (!m_running) {
    // Names the base class because this class's own reject() leads back here and would recurse
    // without end.
    QDialog::reject();
    return;
  }
  // The stop is only a request: m_running stays set and the window stays open until JobDone, and
  // further clicks just ask again.
  m_cancel->setText(CatalogText(m_catalog, "sButtonStopping"));
  RequestStop();
}

// The message goes into the window's own list as well as to the message service, so it can still
// be read there afterwards.
void TUpDownloadDlg::ShowError(const QString& text) {
  AddMessage(text);
  Ui().ShowInfo(text.toStdString());
}

void TUpDownloadDlg::JobDone() {
  // From here the next click, Escape or close box really closes the window, which lets RunTransfer
  // go on.
  m_running = false;
  m_cancel->setText(CatalogText(m_catalog, "sButtonOk"));
  // Return now presses OK, even from the reason field, which can still be edited until the window
  // closes.
  m_cancel->setDefault(true);
  m_cancel->setFocus();
}

} // namespace dz
