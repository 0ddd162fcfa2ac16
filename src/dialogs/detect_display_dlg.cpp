#include "dialogs/detect_display_dlg.h"

#include "dialogs/log_memo.h"
#include "language/national_strings.h"
#include "texts/td_texts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

TDlgDetectDisplayType::TDlgDetectDisplayType(UiServices& ui, QWidget* parent, TickSource& ticks)
    : JobDialog(ui, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, ticks),
      m_button1(new QPushButton(this)) {
  setObjectName(QStringLiteral("DlgDetectDisplayType"));
  resize(420, 300);
  Memo().setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_button1->setObjectName(QStringLiteral("Button1"));
  m_button1->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&Memo(), 1);
  layout->addWidget(m_button1, 0, Qt::AlignHCenter);
  connect(m_button1, &QPushButton::clicked, this, &QDialog::accept);
}

bool TDlgDetectDisplayType::Running() const {
  return JobRunning() && !m_button1->isEnabled();
}

void TDlgDetectDisplayType::DetectDisplayType(TTdTexts& texts, const DisplayPort& port) {
  setResult(QDialog::Rejected);
  Memo().ClearLines();
  setWindowTitle(QString::fromStdString(texts.Catalog().Lookup("sReadDisplayType")));
  m_button1->setText(QString::fromStdString(texts.Catalog().Lookup("sOk")));
  m_button1->setEnabled(false);
  // The job's collection keeps its model unless the display named another.
  if (const std::optional<JobEnd> end =
          RunJob(JobOrder{JobKind::Detect, port, texts.Content(), &texts.Catalog()})) {
    texts.SetContent(end->texts);
  }
}

// Enter and Escape act only on an enabled button; the close box is not offered, and a
// close request that comes all the same is refused while the worker runs.
void TDlgDetectDisplayType::reject() {
  if (m_button1->isEnabled()) {
    QDialog::reject();
  }
}

void TDlgDetectDisplayType::JobDone() {
  m_button1->setEnabled(true);
  m_button1->setFocus();
}

} // namespace dz
