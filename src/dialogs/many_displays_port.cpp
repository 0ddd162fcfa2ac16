/*
 * Runs one display job at a time for one table row and passes its events on as signals that carry
 * the row number. Start clears what the last run left and hands the job runner an order. During
 * the run, messages gather in the NoteUi, and JobEnded turns the end into a record, a PortResult
 * and, for a completed comparison, the display's contents. These are stored before Ended is
 * emitted, so a slot on Ended can read Record() and Compared().
 */
#include "dialogs/many_displays_port.h"

#include "dialogs/job_record.h"
#include "texts/product_catalog.h"

#include <algorithm>

namespace dz {

// The question's text is noted too, so it can become the reason of a failed run if nothing was
// noted before it.
DialogButton NoteUi::Ask(std::string_view text, std::span<const DialogButton> buttons,
                         MessageIcon /*icon*/, DialogButton safe) {
  Note(text);
  return buttons.empty() ? DialogButton::Cancel : safe;
}

void NoteUi::Note(std::string_view text) {
  // After "A" and then "B", First() still gives "A" until Forget(); an empty text leaves the place
  // free for the next message.
  if (m_first.empty()) {
    m_first = text;
  }
}

ManyDisplaysPort::ManyDisplaysPort(int row, QObject& window, TickSource& ticks, LineFactory lines)
    : m_row(row), m_lines(std::move(lines)), m_jobs(window, m_ui, ticks) {
  // Lines are not shown, and errors are only noted, the first as the reason the port failed.
  connect(&m_jobs, &DisplayJobThread::Error, this,
          [this](const QString& text, int /*code*/) { m_ui.Note(text.toStdString()); });
  connect(&m_jobs, &DisplayJobThread::Progress, this,
          [this](int index, int count) { emit Progress(m_row, index, count); });
  connect(&m_jobs, &DisplayJobThread::ModelFound, this, [this](int productIndex) {
    const std::string_view name = ProductRecord(static_cast<std::uint8_t>(productIndex)).Name;
    // The length goes along because a string_view need not end in a null character.
    emit ModelFound(m_row, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  });
  connect(&m_jobs, &DisplayJobThread::Ended, this, &ManyDisplaysPort::JobEnded);
}

void ManyDisplaysPort::Start(ManyDisplaysJob job, const TextsContent& texts,
                             const NationalStringList& catalog, DisplayPort port,
                             std::shared_ptr<TraceFile> trace) {
  // Without these resets, a run that fails silently would report the previous run's reason and
  // still offer its comparison.
  m_ui.Forget();
  m_compared.reset();
  m_record.reset();
  // Copied before the order below moves `port` away; JobEnded needs it for the record.
  m_port = port;
  // A comparison reads into a collection apart from the copy; a write sends the copy.
  m_jobs.Run(JobOrder{.kind = JobOfRun(job),
                      .port = std::move(port),
                      .texts = texts,
                      .catalog = &catalog,
                      .lines = m_lines,
                      .sharedTrace = std::move(trace),
                      .traceNamesPort = true});
}

void ManyDisplaysPort::JobEnded(const JobEnd& end) {
  // Made for every outcome, so stopped and failed runs leave a record as well.
  m_record = JobRecord(end, m_port, m_ui.First());
  const QString first = QString::fromStdString(m_ui.First());
  if (end.result.outcome != TransferOutcome::Done) {
    emit Ended(m_row,
               static_cast<int>(end.result.outcome == TransferOutcome::Stopped
                                    ? PortResult::Stopped
                                    : PortResult::Failed),
               first);
    return;
  }
  if (end.kind == JobKind::Write) {
    emit Ended(m_row, static_cast<int>(PortResult::Ok), {});
    return;
  }
  const auto count = end.result.differences.size();
  // Kept even when nothing differs: no differences end as Ok with "0", three as Differs with "3".
  m_compared = ComparedDisplay{end.display, end.result.differences};
  emit Ended(m_row, static_cast<int>(count == 0 ? PortResult::Ok : PortResult::Differs),
             QString::number(count));
}

} // namespace dz
