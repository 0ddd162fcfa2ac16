#pragma once

// The worker thread of the read/write and detection windows, and the protocol object it
// runs. Such a worker works on a collection of its own, a copy of the caller's, and never
// on the caller's; it reports its lines and its progress by signals, which its window
// receives on the window thread while the worker waits; and at its end it hands back the
// collection it worked on, by value, through a signal. The window decides what of it to
// keep. The clock window keeps one link open across several exchanges and runs them on a
// thread of its own (clock_link.h); the several-displays window runs one thread per port
// that only reports (many_displays_worker.h).

#include "comm/vek7x.h"
#include "texts/td_abstract_texts.h"

#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <string_view>

namespace dz {

class DialogWorker;

class DialogVek7x : public TVek7x {
public:
  // `ui` must hand its requests to the window thread (GuiThreadUi).
  DialogVek7x(DialogWorker& worker, const DisplayPort& port, TTdTexts& texts, UiServices& ui,
              TickSource& ticks);

protected:
  void DoInfo(std::string_view text) override;
  DialogWorker& Worker() { return m_worker; }

private:
  DialogWorker& m_worker;
};

class DialogWorker : public QThread {
  Q_OBJECT

public:
  // The owner ends the worker (WorkerDialog does) before it lets go of it; the wait here
  // only keeps a forgotten end from tearing down a running protocol.
  ~DialogWorker() override;

  // Waits for the end of the run; afterwards all the run did is seen by the caller.
  void Join();

  // For the protocol object, on the worker thread.
  void ReportInfo(const QString& text) { emit Info(text); }
  void ReportProgress(int index, int count) { emit Progress(index, count); }

signals:
  // An information or error line, and the progress of a transfer.
  void Info(const QString& text);
  void Progress(int index, int count);
  // At the end of a run whose result counts: the collection the worker worked on.
  void TextsHandedBack(const dz::TextsContent& texts);

protected:
  using ProtocolMaker = std::function<std::unique_ptr<TVek7x>(DialogWorker&, TTdTexts&)>;
  // `texts` is the worker's own collection; `makeProtocol` makes the protocol over it, on
  // the port the caller chose.
  DialogWorker(const TTdTexts& texts, const ProtocolMaker& makeProtocol);

  TVek7x& Protocol() { return *m_protocol; }
  // Hands the worker's collection back to the window.
  void HandBack();

  // The job, on the worker thread.
  virtual void Work() = 0;

private:
  void run() final;

  std::unique_ptr<TTdTexts> m_texts; // before the protocol, which works on it
  std::unique_ptr<TVek7x> m_protocol;
};

} // namespace dz
