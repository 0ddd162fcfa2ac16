#include "dialogs/worker_dialog.h"

#include "dialogs/dialog_worker.h"
#include "dialogs/log_memo.h"

#include <QEvent>

#include <utility>

namespace dz {

WorkerDialog::WorkerDialog(UiServices& ui, QWidget* parent, Qt::WindowFlags flags,
                           TickSource& ticks)
    : QDialog(parent, flags), m_workerUi(ui, *this), m_ticks(ticks), m_memo(new LogMemo(this)) {
  setModal(true);
}

WorkerDialog::~WorkerDialog() {
  m_closing = true;
  ReleaseWorker();
}

QThread* WorkerDialog::Worker() const {
  return m_worker.get();
}

void WorkerDialog::AddMessage(const QString& text) {
  m_memo->AddMessage(text);
}

std::unique_ptr<DialogWorker> WorkerDialog::RunWorker(std::unique_ptr<DialogWorker> worker) {
  ReleaseWorker();
  m_workerUi.Attach();
  m_worker = std::move(worker);
  m_result.reset();
  // The worker waits until its line or progress is shown, as the log must keep its order,
  // and until its collection is taken: nothing it hands over is copied on its own thread.
  connect(m_worker.get(), &DialogWorker::Info, this, &WorkerDialog::AddMessage,
          Qt::BlockingQueuedConnection);
  connect(m_worker.get(), &DialogWorker::Progress, this, &WorkerDialog::ShowProgress,
          Qt::BlockingQueuedConnection);
  connect(
      m_worker.get(), &DialogWorker::TextsHandedBack, this,
      [this](const TextsContent& texts) { m_result = texts; }, Qt::BlockingQueuedConnection);
  connect(
      m_worker.get(), &QThread::finished, this,
      [this] {
        if (!m_closing) {
          WorkerDone();
        }
      },
      Qt::QueuedConnection);
  m_worker->start();
  exec();
  // Normally the worker has ended: each window's way out of exec waits for that.
  return TakeEndedWorker();
}

std::optional<TextsContent> WorkerDialog::TakeResult() {
  return std::exchange(m_result, std::nullopt);
}

void WorkerDialog::ShowProgress(int /*index*/, int /*count*/) {}

void WorkerDialog::ReleaseWorker() {
  TakeEndedWorker();
}

std::unique_ptr<DialogWorker> WorkerDialog::TakeEndedWorker() {
  if (m_worker) {
    EndWorker(*m_worker, m_workerUi, *this);
    m_worker->Join();
  }
  return std::move(m_worker);
}

void WorkerDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange) {
    m_memo->setAccessibleName(windowTitle());
  }
}

} // namespace dz
