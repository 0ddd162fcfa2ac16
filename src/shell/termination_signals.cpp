#include "shell/termination_signals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace dz {
namespace {

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};

// The one thing a signal handler may reach: the pipe's writing end. A handler runs outside
// every object, so this cannot be a member; it is set and cleared only by the one
// TerminationSignals object.
std::atomic<int> g_wakeFd{-1}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void OnTerminationSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  const int fd = g_wakeFd.load();
  if (fd >= 0) {
    // A full pipe already holds a wake-up: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<bool()> keep, std::function<void()> notKept,
                                       QObject* parent)
    : QObject(parent), m_keep(std::move(keep)), m_notKept(std::move(notKept)) {
  std::array<int, 2> ends{-1, -1};
  if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  m_read = UniqueFd{ends[0]};
  m_write = UniqueFd{ends[1]};
  g_wakeFd.store(m_write.Get());
  m_notifier = new QSocketNotifier(m_read.Get(), QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::SignalArrived);
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    ::sigaction(signal, &action, nullptr);
  }
  m_installed = true;
  // At a logout the session manager asks first; the texts are kept at once, and the
  // logout goes on without a question that could hold it up.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) {
              // A logout that would lose the texts is stopped where the session allows.
              if (!m_keep() && manager.allowsInteraction()) {
                manager.cancel();
              }
            });
  }
}

TerminationSignals::~TerminationSignals() {
  if (m_installed) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
      ::sigaction(signal, &action, nullptr);
    }
  }
  g_wakeFd.store(-1);
}

void TerminationSignals::SignalArrived() {
  std::array<unsigned char, 16> bytes{};
  while (::read(m_read.Get(), bytes.data(), bytes.size()) > 0) {
  }
  if (!m_keep()) {
    // Ending now would lose the texts: the window stays and says so, after this handler
    // has returned, so a box does not hold the pipe.
    if (m_notKept) {
      QTimer::singleShot(0, this, m_notKept);
    }
    return;
  }
  // Every event loop ends, a modal box's too, so nothing waits for an answer; the
  // windows are not closed, as closing asks whether to save.
  QCoreApplication::exit(0);
}

} // namespace dz
