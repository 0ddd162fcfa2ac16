#include "dialogs/many_displays_worker.h"

#include "comm/vek7x.h"
#include "dialogs/worker_end.h"
#include "platform/ui_services.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/text_differences.h"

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

// The protocol tells the window which model answered as soon as it knows.
class PortVek7x final : public TVek7x {
public:
  PortVek7x(DisplayPort port, TTdTexts& texts, UiServices& ui, const NationalStringList& catalog,
            TickSource& ticks, std::function<void(std::uint8_t)> modelFound)
      : TVek7x(std::move(port), texts, ui, catalog, ticks), m_modelFound(std::move(modelFound)) {}

  bool ReadProductType(std::uint8_t& productIndex) override {
    const bool found = TVek7x::ReadProductType(productIndex);
    if (found) {
      m_modelFound(productIndex);
    }
    return found;
  }

private:
  std::function<void(std::uint8_t)> m_modelFound;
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

PortResult ManyDisplaysWorker::Transfer(QString& why) {
  NoteUi ui;
  TTdTexts file{ui, m_catalog};
  file.SetContent(m_texts);
  // A comparison reads into a collection apart from the window's copy, for the model the
  // window has; a write sends the copy itself.
  TTdTexts display{ui, m_catalog};
  display.SetProduct(file.ProductIndex);
  const bool write = m_job == ManyDisplaysJob::Write;
  PortVek7x protocol{
      m_port, write ? file : display, ui, m_catalog, m_ticks, [this](std::uint8_t product) {
        emit ModelFound(m_row, FromUtf8(ProductRecord(product).Name));
      }};
  protocol.OnInfo = [](std::string_view /*line*/) {};
  protocol.OnProgress = [this](int index, int count) { emit Progress(m_row, index, count); };
  protocol.OnCancelQuery = [this] { return isInterruptionRequested(); };
  protocol.OnError = [&ui](std::string_view text, int /*code*/) { ui.Note(text); };
  const TransferOutcome outcome = protocol.RunOnLink(
      [&protocol, write] { return write ? protocol.DownloadTexts() : protocol.UploadTexts(); });
  if (outcome != TransferOutcome::Done) {
    why = FromUtf8(ui.First());
    return outcome == TransferOutcome::Stopped ? PortResult::Stopped : PortResult::Failed;
  }
  if (write) {
    return PortResult::Ok;
  }
  display.SetProduct(display.ProductIndex); // the display may be of another model
  const std::size_t differences = FindDifferences(file, display).size();
  why = QString::number(differences);
  return differences == 0 ? PortResult::Ok : PortResult::Differs;
}

} // namespace dz
