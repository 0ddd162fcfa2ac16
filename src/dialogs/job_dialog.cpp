#include "dialogs/job_dialog.h"

#include "dialogs/log_memo.h"

#include <QEvent>

#include <utility>

namespace dz {

JobDialog::JobDialog(UiServices& ui, QWidget* parent, Qt::WindowFlags flags, TickSource& ticks,
                     LineFactory lines)
    : QDialog(parent, flags), m_ui(ui), m_lines(std::move(lines)), m_jobs(*this, ui, ticks),
      m_memo(new LogMemo(this)) {
  setModal(true);
  connect(&m_jobs, &DisplayJobThread::Info, this, &JobDialog::AddMessage);
  connect(&m_jobs, &DisplayJobThread::Error, this,
          [this](const QString& text, int /*code*/) { ShowError(text); });
  connect(&m_jobs, &DisplayJobThread::Progress, this, &JobDialog::ShowProgress);
  connect(&m_jobs, &DisplayJobThread::Ended, this, [this](const JobEnd& end) {
    m_end = end;
    if (!m_closing) {
      JobDone();
    }
  });
}

JobDialog::~JobDialog() {
  m_closing = true;
  ReleaseJob();
}

void JobDialog::AddMessage(const QString& text) {
  m_memo->AddMessage(text);
}

void JobDialog::ShowProgress(int /*index*/, int /*count*/) {}

void JobDialog::ShowError(const QString& text) {
  AddMessage(text);
}

std::optional<JobEnd> JobDialog::RunJob(JobOrder order) {
  ReleaseJob();
  m_end.reset();
  order.lines = m_lines;
  if (order.traceFile.empty()) {
    order.traceFile = m_traceFile;
  }
  m_jobs.Run(std::move(order));
  exec();
  // Normally the job has ended: each window's way out of exec waits for that. A window
  // closed from outside (the program quitting under it) ends the job here.
  ReleaseJob();
  return std::exchange(m_end, std::nullopt);
}

void JobDialog::ReleaseJob() {
  m_jobs.Shut();
}

void JobDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange) {
    m_memo->setAccessibleName(windowTitle());
  }
}

} // namespace dz
