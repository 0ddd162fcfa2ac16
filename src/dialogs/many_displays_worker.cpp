#include "dialogs/many_displays_worker.h"

#include "comm/display_job.h"
#include "dialogs/worker_end.h"
#include "platform/ui_services.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <algorithm>

namespace dz {

namespace {

// A port's message services: nothing is shown, the first message is kept as the reason
// the port failed, and a question gets the answer of a closed box.
class NoteUi final : public UiServices {
public:
  void ShowInfo(std::string_view text) override { Note(text); }
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons,
                   MessageIcon /*icon*/) override {
    Note(text);
    if (std::ranges::find(buttons, DialogButton::Cancel) != buttons.end() || buttons.empty()) {
      return DialogButton::Cancel;
    }
    return buttons.back();
  }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& /*request*/) override {
    return std::nullopt;
  }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& /*request*/) override {
    return std::nullopt;
  }
  void Beep() override {}
  void BeginBusy() override {}
  void EndBusy() override {}

  void Note(std::string_view text) {
    if (m_first.empty()) {
      m_first = text;
    }
  }
  const std::string& First() const { return m_first; }

private:
  std::string m_first;
};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ManyDisplaysWorker::ManyDisplaysWorker(int row, ManyDisplaysJob job, const TextsContent& texts,
                                       const NationalStringList& catalog, DisplayPort port,
                                       TickSource& ticks)
    : m_row(row), m_job(job), m_texts(texts), m_catalog(catalog), m_port(std::move(port)),
      m_ticks(ticks) {}

ManyDisplaysWorker::~ManyDisplaysWorker() {
  requestInterruption();
  Join();
}

void ManyDisplaysWorker::Join() {
  wait();
  MarkWorkerJoined(this);
}

void ManyDisplaysWorker::run() {
  QString why;
  const PortResult result = Transfer(why);
  emit Ended(m_row, static_cast<int>(result), why);
  MarkWorkerEnd(this);
}

namespace {

// The job's events become the window's signals; lines are not shown, and errors are only
// noted, the first as the reason the port failed.
class PortEvents final : public JobEvents {
public:
  PortEvents(ManyDisplaysWorker& worker, NoteUi& ui) : m_worker(worker), m_ui(ui) {}
  void Info(std::string_view /*line*/) override {}
  void Error(std::string_view text, int /*code*/) override { m_ui.Note(text); }
  void Progress(int index, int count) override { m_worker.ReportProgress(index, count); }
  bool StopRequested() override { return m_worker.isInterruptionRequested(); }
  void ModelFound(std::uint8_t productIndex) override { m_worker.ReportModel(productIndex); }

private:
  ManyDisplaysWorker& m_worker;
  NoteUi& m_ui;
};

} // namespace

void ManyDisplaysWorker::ReportProgress(int index, int count) {
  emit Progress(m_row, index, count);
}

void ManyDisplaysWorker::ReportModel(std::uint8_t productIndex) {
  emit ModelFound(m_row, FromUtf8(ProductRecord(productIndex).Name));
}

PortResult ManyDisplaysWorker::Transfer(QString& why) {
  NoteUi ui;
  TTdTexts file{ui, m_catalog};
  file.SetContent(m_texts);
  // A comparison reads into a collection apart from the window's copy; a write sends the
  // copy itself.
  TTdTexts display{ui, m_catalog};
  const bool write = m_job == ManyDisplaysJob::Write;
  PortEvents events{*this, ui};
  const JobResult result =
      RunDisplayJob(JobPlace{m_port, ui, m_catalog, m_ticks, events},
                    write ? JobKind::Write : JobKind::Verify, file, write ? nullptr : &display);
  if (result.outcome != TransferOutcome::Done) {
    why = FromUtf8(ui.First());
    return result.outcome == TransferOutcome::Stopped ? PortResult::Stopped : PortResult::Failed;
  }
  if (write) {
    return PortResult::Ok;
  }
  m_displayRead = display.Content();
  why = QString::number(result.differences.size());
  return result.differences.empty() ? PortResult::Ok : PortResult::Differs;
}

} // namespace dz
