#pragma once

// The worker thread of a window that talks to a display, and the protocol object it runs:
// every information line the protocol gives goes to the window's log on the window thread,
// and the worker waits until it is there.

#include "comm/vek7x.h"

#include <QThread>

#include <memory>
#include <string_view>

namespace dz {

class WorkerDialog;

class DialogVek7x : public TVek7x {
public:
  // `ui` must hand its requests to the window thread (GuiThreadUi).
  DialogVek7x(WorkerDialog& dialog, int portIndex, TTdTexts& texts, UiServices& ui,
              TickSource& ticks);

protected:
  void DoInfo(std::string_view text) override;

private:
  WorkerDialog& m_dialog;
};

class DialogWorker : public QThread {
  Q_OBJECT

public:
  // The owner ends the worker (WorkerDialog does) before it lets go of it; the wait here
  // only keeps a forgotten end from tearing down a running protocol.
  ~DialogWorker() override;

  // Waits for the end of the run; afterwards all the run did is seen by the caller.
  void Join();

protected:
  // `device`, where given, is the device behind the protocol's port, found by the caller.
  DialogWorker(std::unique_ptr<TVek7x> protocol, std::string_view device);

  TVek7x& Protocol() { return *m_protocol; }

  // The job, on the worker thread.
  virtual void Work() = 0;

private:
  void run() final;

  std::unique_ptr<TVek7x> m_protocol;
};

} // namespace dz
