#include "dialogs/detect_display_dlg.h"

#include "dialogs/get_dsp_type_thread.h"
#include "dialogs/log_memo.h"
#include "language/national_strings.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

TDlgDetectDisplayType::TDlgDetectDisplayType(UiServices& ui, QWidget* parent, TickSource& ticks)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_workerUi(ui, *this), m_ticks(ticks), m_memo(new LogMemo(this)),
      m_button1(new QPushButton(this)) {
  setObjectName(QStringLiteral("DlgDetectDisplayType"));
  setModal(true);
  resize(420, 300);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_button1->setObjectName(QStringLiteral("Button1"));
  m_button1->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_memo, 1);
  layout->addWidget(m_button1, 0, Qt::AlignHCenter);
  connect(m_button1, &QPushButton::clicked, this, &QDialog::accept);
}

TDlgDetectDisplayType::~TDlgDetectDisplayType() {
  ReleaseWorker();
}

void TDlgDetectDisplayType::ReleaseWorker() {
  if (m_thread) {
    EndWorker(*m_thread, m_workerUi, *this);
  }
  m_thread.reset();
}

bool TDlgDetectDisplayType::Running() const {
  return m_thread && !m_button1->isEnabled();
}

void TDlgDetectDisplayType::DetectDisplayType(TTdTexts& texts, int portIndex,
                                              std::string_view device) {
  setResult(QDialog::Rejected);
  m_memo->ClearLines();
  setWindowTitle(QString::fromStdString(NationalStrings.Lookup("sReadDisplayType")));
  m_button1->setText(QString::fromStdString(NationalStrings.Lookup("sOk")));
  m_button1->setEnabled(false);
  m_workerUi.Attach();
  m_thread =
      std::make_unique<TGetDspTypeThread>(*this, texts, portIndex, device, m_workerUi, m_ticks);
  connect(m_thread.get(), &QThread::finished, this, &TDlgDetectDisplayType::DetectionDone,
          Qt::QueuedConnection);
  m_thread->start();
  exec();
  ReleaseWorker();
}

void TDlgDetectDisplayType::AddMessage(const QString& text) {
  m_memo->AddMessage(text);
}

// Enter and Escape act only on an enabled button; the close box is not offered, and a
// close request that comes all the same is refused while the worker runs.
void TDlgDetectDisplayType::reject() {
  if (m_button1->isEnabled()) {
    QDialog::reject();
  }
}

void TDlgDetectDisplayType::DetectionDone() {
  m_button1->setEnabled(true);
  m_button1->setFocus();
}

} // namespace dz
