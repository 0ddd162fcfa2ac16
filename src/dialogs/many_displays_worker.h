#pragma once

// The worker of one port in the window that writes to or compares with several displays
// at once. Each worker owns everything it touches: its port, its protocol, a collection
// of its own made from the window's texts, and message services that only take note. A
// port that fails therefore never holds up or changes the others, and no question of one
// port's run waits for the user while the others go on. It reports by signals only; the
// window receives them, queued, on its own thread.

#include "comm/display_port.h"
#include "comm/td_protocol.h"
#include "texts/td_abstract_texts.h"

#include <QString>
#include <QThread>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class TickSource;

enum class ManyDisplaysJob { Write, Compare };

// How one port's run ended.
enum class PortResult { Ok, Differs, Failed, Stopped };

class ManyDisplaysWorker : public QThread {
  Q_OBJECT

public:
  // `texts` is the window's collection, copied here; `catalog` and `ticks` must outlive
  // the worker and may be shared with other workers.
  ManyDisplaysWorker(int row, ManyDisplaysJob job, const TextsContent& texts,
                     const NationalStringList& catalog, DisplayPort port, TickSource& ticks);
  ~ManyDisplaysWorker() override;
  ManyDisplaysWorker(const ManyDisplaysWorker&) = delete;
  ManyDisplaysWorker& operator=(const ManyDisplaysWorker&) = delete;

  // Waits for the end of the run; afterwards all the run did is seen by the caller.
  void Join();
  // What a comparison read from the display; none before its run has ended, after a
  // write, and after a comparison that did not complete.
  const std::optional<TextsContent>& DisplayRead() const { return m_displayRead; }

  // For the job's events, on the worker thread.
  void ReportProgress(int index, int count);
  void ReportModel(std::uint8_t productIndex);

signals:
  void ModelFound(int row, const QString& model);
  void Progress(int row, int index, int count);
  // The last signal of a run. `why` says why it failed, or how many places differ.
  void Ended(int row, int result, const QString& why);

private:
  void run() override;

  PortResult Transfer(QString& why);

  const int m_row;
  const ManyDisplaysJob m_job;
  const TextsContent m_texts;
  const NationalStringList& m_catalog;
  const DisplayPort m_port;
  TickSource& m_ticks;
  std::optional<TextsContent> m_displayRead; // written by the run before its last signal
};

} // namespace dz
