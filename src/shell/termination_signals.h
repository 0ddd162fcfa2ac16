#pragma once

// SIGTERM, SIGHUP and SIGINT (a logout, `systemctl stop`, a closed terminal, Ctrl+C) and
// the session manager's request to save: the program keeps its unsaved texts and, for a
// signal, ends without asking anything. A signal handler may do almost nothing, so it only
// writes a byte to a pipe; the event loop hears the pipe and does the work, as Qt's
// documentation on Unix signals shows.

#include "platform/unique_fd.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace dz {

class TerminationSignals : public QObject {
  Q_OBJECT

public:
  // `keep` writes what must outlive the program; it runs for each signal and each save
  // request, and tells whether it could. When it could not, a signal does not end the
  // program, which would lose the texts: `notKept` says so once the signal is handled.
  // One object at a time: the handlers reach it through the process's pipe.
  explicit TerminationSignals(std::function<bool()> keep, std::function<void()> notKept = {},
                              QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Whether the handlers are in place; without a pipe the signals keep their defaults.
  [[nodiscard]] bool Installed() const { return m_installed; }

private:
  void SignalArrived();

  std::function<bool()> m_keep;
  std::function<void()> m_notKept;
  UniqueFd m_read;
  UniqueFd m_write;
  QSocketNotifier* m_notifier = nullptr;
  bool m_installed = false;
};

} // namespace dz
