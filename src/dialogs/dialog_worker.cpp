#include "dialogs/dialog_worker.h"

#include "dialogs/gui_thread_ui.h"
#include "dialogs/worker_dialog.h"
#include "dialogs/worker_end.h"
#include "texts/td_texts.h"

#include <string>

namespace dz {

DialogVek7x::DialogVek7x(WorkerDialog& dialog, int portIndex, TTdTexts& texts, UiServices& ui,
                         TickSource& ticks)
    : TVek7x(portIndex, texts, ui, texts.Catalog(), ticks), m_dialog(dialog) {}

void DialogVek7x::DoInfo(std::string_view text) {
  const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  RunOnThreadOf(m_dialog, [&] { m_dialog.AddMessage(message); });
}

DialogWorker::DialogWorker(std::unique_ptr<TVek7x> protocol, std::string_view device)
    : m_protocol(std::move(protocol)) {
  m_protocol->SerialPort().SetDevicePath(std::string{device});
}

DialogWorker::~DialogWorker() {
  Join();
}

void DialogWorker::Join() {
  wait();
  MarkWorkerJoined(this);
}

void DialogWorker::run() {
  Work();
  MarkWorkerEnd(this);
}

} // namespace dz
