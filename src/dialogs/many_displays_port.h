#pragma once

// One port's run in the window that writes to or compares with several displays at once:
// a display job on a runner of its own (display_job_thread.h), made from a copy of the
// window's texts, with message services that only take note. A port that fails therefore
// never holds up or changes the others, and no question of one port's run waits for the
// user while the others go on. It reports by signals, on the window thread.

#include "comm/display_port.h"
#include "comm/transfer_record.h"
#include "dialogs/display_job_thread.h"
#include "platform/ui_services.h"
#include "texts/td_abstract_texts.h"
#include "texts/text_differences.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dz {

class NationalStringList;
class TickSource;

enum class ManyDisplaysJob { Write, Compare };

// The display job each port of such a run runs.
constexpr JobKind JobOfRun(ManyDisplaysJob job) {
  return job == ManyDisplaysJob::Write ? JobKind::Write : JobKind::Verify;
}

// How one port's run ended.
enum class PortResult { Ok, Differs, Failed, Stopped };

// What a comparison that completed found on its display.
struct ComparedDisplay {
  TextsContent display;
  std::vector<TextDifference> differences;
};

// A port's message services: nothing is shown, the first message is kept as the reason
// the port failed, and a question gets the answer of a closed box.
class NoteUi final : public UiServices {
public:
  void ShowInfo(std::string_view text) override { Note(text); }
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons, MessageIcon icon,
                   DialogButton safe) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& /*request*/) override {
    return std::nullopt;
  }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& /*request*/) override {
    return std::nullopt;
  }
  void Beep() override {}
  void BeginBusy() override {}
  void EndBusy() override {}

  void Note(std::string_view text);
  void Forget() { m_first.clear(); }
  [[nodiscard]] const std::string& First() const { return m_first; }

private:
  std::string m_first;
};

class ManyDisplaysPort : public QObject {
  Q_OBJECT

public:
  // Hand-offs go to the thread of `window`; `ticks` times this port's replies and must
  // outlive it; the port opens its line through `lines`.
  ManyDisplaysPort(int row, QObject& window, TickSource& ticks, LineFactory lines);

  // Runs `job` on `port` with a copy of `texts`; `catalog` must outlive the run. The
  // protocol trace goes to `trace`, shared with the other ports, each line named by the port.
  void Start(ManyDisplaysJob job, const TextsContent& texts, const NationalStringList& catalog,
             DisplayPort port, std::shared_ptr<TraceFile> trace = {});
  void Stop() { m_jobs.RequestStop(); }
  // None before the run has ended, after a write, and after a comparison that did not
  // complete.
  const std::optional<ComparedDisplay>& Compared() const { return m_compared; }
  // What a later comparison of the same display found, such as the one after a write of
  // its differences.
  void Recompared(ComparedDisplay compared) { m_compared = std::move(compared); }
  // The run as the transfer record holds it (without the file); none before it has ended.
  const std::optional<TransferRecord>& Record() const { return m_record; }

signals:
  void ModelFound(int row, const QString& model);
  void Progress(int row, int index, int count);
  // The last signal of a run. `why` says why it failed, or how many places differ.
  void Ended(int row, int result, const QString& why);

private:
  void JobEnded(const JobEnd& end);

  const int m_row;
  NoteUi m_ui;
  DisplayPort m_port;
  LineFactory m_lines;
  std::optional<ComparedDisplay> m_compared; // set before the run's last signal
  std::optional<TransferRecord> m_record;    // likewise
  DisplayJobThread m_jobs;                   // after the services it hands questions to
};

} // namespace dz
