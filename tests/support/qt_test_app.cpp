/*
 * Keeps one QApplication for the program and drives modal dialogs from a timer, which still fires
 * inside their nested event loops. ModalDriver and WaitUntil both poll a callback against a time
 * limit, the first from the running event loop, the second by pumping events itself.
 */
#include "support/qt_test_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace dz::test {

QApplication& QtApp() {
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "dizazuz-tests";
  static char* argv[] = {name, nullptr};
  static const bool platformChosen = [] {
    // The last argument 0 keeps a platform already set; this must run before the application is
    // constructed, when Qt reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
  }();
  (void)platformChosen;
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return *existing;
  }
  // Never destroyed: at exit Qt's own globals (its input devices) may already be gone, and
  // a QApplication destroyed after them crashes (it does under ThreadSanitizer).
  static QApplication& app = *std::make_unique<QApplication>(argc, argv).release();
  QApplication::setApplicationName(QStringLiteral("DizAzuz"));
  return app;
}

struct ModalDriver::State : QObject {
  std::function<bool()> step;
  QTimer timer;
  QElapsedTimer clock;
  std::chrono::milliseconds limit{0};
  bool finished = false;
  bool expired = false;
};

ModalDriver::ModalDriver(std::function<bool()> step, std::chrono::milliseconds limit)
    : m_state(new State) {
  QtApp();
  m_state->step = std::move(step);
  m_state->limit = limit;
  m_state->clock.start();
  m_state->timer.setInterval(5);
  State* state = m_state;
  // With `state` as the context object, deleting it also drops the connection.
  QObject::connect(&state->timer, &QTimer::timeout, state, [state] {
    if (state->finished) {
      return;
    }
    // The step runs before the limit is checked, so one that succeeds on a late tick still counts
    // as finished, not expired.
    if (state->step()) {
      state->finished = true;
      state->timer.stop();
      return;
    }
    if (state->clock.elapsed() > state->limit.count()) {
      state->expired = true;
      state->timer.stop();
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
      }
    }
  });
  state->timer.start();
}

ModalDriver::~ModalDriver() {
  delete m_state;
}

bool ModalDriver::Finished() const {
  return m_state->finished;
}

bool ModalDriver::Expired() const {
  return m_state->expired;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so even a limit of zero tests it once.
  while (!condition()) {
    if (clock.elapsed() > limit.count()) {
      return false;
    }
    QApplication::processEvents();
    QThread::msleep(2);
  }
  return true;
}

std::function<bool()> ClickWhenItReads(const char* button, const QString& caption) {
  return [button, caption] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* pushButton = modal != nullptr ? modal->findChild<QPushButton*>(button) : nullptr;
    if (pushButton == nullptr || !pushButton->isEnabled() || pushButton->text() != caption) {
      return false;
    }
    pushButton->click();
    return true;
  };
}

// Only the pointer to the name is kept, so the name must outlive the object. The old value is
// copied before the change, and an empty optional means the variable was unset.
ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  if (const char* old = std::getenv(name)) {
    m_old = old;
  }
  value ? setenv(name, value, 1) : unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name);
}

QWidget* Child(QWidget& parent, const QString& name) {
  return parent.findChild<QWidget*>(name);
}

} // namespace dz::test
