#include "dialogs/hand_off.h"

#include "dialogs/worker_end.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace dz {
namespace {

QEvent::Type HandOffType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// The end of a hand-off the poster waits for, told through a lock the checker sees.
class Done {
public:
  void Finish() {
    {
      const std::lock_guard lock(m_mutex);
      m_over = true;
    }
    m_changed.notify_all();
  }
  void Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_over; });
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_over = false;
};

class HandOffEvent : public QEvent {
public:
  HandOffEvent(std::function<void()> work, std::shared_ptr<Done> done)
      : QEvent(HandOffType()), m_work(std::move(work)), m_done(std::move(done)) {}
  // Run, or dropped with its target: a waiting poster goes on either way.
  ~HandOffEvent() override {
    MarkTakenOver(this);
    if (m_done) {
      m_done->Finish();
    }
  }
  HandOffEvent(const HandOffEvent&) = delete;
  HandOffEvent& operator=(const HandOffEvent&) = delete;

  void Run() {
    MarkTakenOver(this);
    m_work();
  }

private:
  std::function<void()> m_work;
  std::shared_ptr<Done> m_done;
};

void PostEvent(QObject& target, std::unique_ptr<HandOffEvent> event) {
  // Everything the event carries is written by now; the queue takes it from here.
  MarkHandedOver(event.get());
  QCoreApplication::postEvent(&target, event.release());
}

} // namespace

void HandOffTarget::Post(std::function<void()> work) {
  PostEvent(*this, std::make_unique<HandOffEvent>(std::move(work), nullptr));
}

void HandOffTarget::RunAndWait(const std::function<void()>& work) {
  if (QThread::currentThread() == thread()) {
    work();
    return;
  }
  const auto done = std::make_shared<Done>();
  PostEvent(*this, std::make_unique<HandOffEvent>([&work] { work(); }, done));
  done->Wait();
}

void HandOffTarget::RunPosted() {
  QCoreApplication::sendPostedEvents(this, HandOffType());
}

bool HandOffTarget::event(QEvent* event) {
  // Before even its type is read; for an event that is no hand-off it marks nothing.
  MarkTakenOver(event);
  if (event->type() == HandOffType()) {
    static_cast<HandOffEvent*>(event)->Run();
    return true;
  }
  return QObject::event(event);
}

} // namespace dz
