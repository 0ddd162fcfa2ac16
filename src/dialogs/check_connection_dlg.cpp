#include "dialogs/check_connection_dlg.h"

#include "comm/connection_check.h"
#include "language/national_strings.h"
#include "platform/unattended_ui.h"
#include "widgets/catalog_text.h"

#include <QFontDatabase>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

namespace {

QString Shown(const CheckLine& line) {
  const std::string_view word = ResultWord(line.result);
  std::string text =
      std::string{word} + std::string(8 - word.size(), ' ') + line.name + ": " + line.detail;
  if (!line.advice.empty()) {
    text += "\n        what to do: " + line.advice;
  }
  return QString::fromStdString(text);
}

} // namespace

TCheckConnectionDlg::TCheckConnectionDlg(const NationalStringList& catalog, QWidget* parent,
                                         TickSource& ticks, LineFactory lines)
    : QDialog(parent), m_catalog(catalog), m_ticks(ticks), m_lines(std::move(lines)),
      m_view(new QPlainTextEdit(this)), m_close(new QPushButton(this)) {
  setObjectName(QStringLiteral("CheckConnectionDlg"));
  resize(640, 360);
  m_view->setObjectName(QStringLiteral("CheckLines"));
  m_view->setReadOnly(true);
  m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_close->setObjectName(QStringLiteral("CloseButton"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_view, 1);
  layout->addWidget(m_close, 0, Qt::AlignHCenter);
  connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

TCheckConnectionDlg::~TCheckConnectionDlg() {
  EndChecks();
}

void TCheckConnectionDlg::EndChecks() {
  m_stop = true;
  if (m_worker.joinable()) {
    m_worker.join();
  }
}

void TCheckConnectionDlg::AddLine(const QString& text) {
  m_view->appendPlainText(text);
}

void TCheckConnectionDlg::Finished() {
  m_close->setEnabled(true);
  m_close->setText(CatalogText(m_catalog, "sOk"));
}

void TCheckConnectionDlg::Check(const DisplayPort& port) {
  EndChecks();
  m_stop = false;
  m_view->clear();
  setWindowTitle(CatalogText(m_catalog, "sCheckConnectionTitle"));
  m_close->setText(CatalogText(m_catalog, "sCancel"));
  // The worker's lines come through the window's event queue; none reaches a window that
  // has gone, as Qt drops calls queued for a destroyed object.
  const int run = ++m_run;
  m_worker = std::jthread([this, port, run] {
    UnattendedUi quiet{[](std::string_view) {}};
    CheckPort(
        port, quiet, m_catalog, m_ticks,
        [this, run](const CheckLine& line) {
          QMetaObject::invokeMethod(
              this,
              [this, run, text = Shown(line)] {
                if (run == m_run) {
                  AddLine(text);
                }
              },
              Qt::QueuedConnection);
        },
        m_lines, &m_stop);
    QMetaObject::invokeMethod(
        this,
        [this, run] {
          if (run == m_run) {
            Finished();
          }
        },
        Qt::QueuedConnection);
  });
  exec();
  EndChecks(); // a close while checking cuts the waits short
}

} // namespace dz
