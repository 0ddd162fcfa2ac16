#include "dialogs/detect_display_dlg.h"

#include "dialogs/log_memo.h"
#include "language/national_strings.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

namespace {

std::string ModelName(int productIndex) {
  return std::string(ProductRecord(productIndex).Name);
}

} // namespace

std::string DetectedModelLine(const NationalStringList& catalog, int reported, int keptFor) {
  return catalog.LookupFormat("sDetectedModel", {ModelName(reported), ModelName(keptFor)});
}

std::string ModelShownAsLine(const NationalStringList& catalog, int productIndex) {
  const std::uint8_t shown = SelectorModelOf(productIndex);
  if (shown == productIndex) {
    return {};
  }
  return catalog.LookupFormat("sModelShownAs", {ModelName(productIndex), ModelName(shown)});
}

TDlgDetectDisplayType::TDlgDetectDisplayType(UiServices& ui, QWidget* parent, TickSource& ticks,
                                             LineFactory lines)
    : JobDialog(ui, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, ticks,
                std::move(lines)),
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
  m_catalog = &texts.Catalog();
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
  const std::optional<JobEnd>& end = LastEnd();
  if (end && end->result.outcome == TransferOutcome::Done && m_catalog != nullptr) {
    // The log has named the model already; where the selector will show another entry
    // for it, the log says so before anybody takes that for a wrong detection.
    const int model = end->texts.productIndex;
    if (const std::string shownAs = ModelShownAsLine(*m_catalog, model); !shownAs.empty()) {
      AddMessage(QString::fromStdString(DetectedModelLine(*m_catalog, model, model)));
      AddMessage(QString::fromStdString(shownAs));
    }
  }
  m_button1->setEnabled(true);
  m_button1->setFocus();
}

} // namespace dz
