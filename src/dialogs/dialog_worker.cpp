/*
 * Runs one job on a private copy of the caller's texts, with the protocol built over that copy.
 * The thread marks its end as its last step, and Join adds the matching mark only after the wait.
 */
#include "dialogs/dialog_worker.h"

#include "dialogs/worker_end.h"
#include "texts/td_texts.h"

namespace dz {

DialogVek7x::DialogVek7x(DialogWorker& worker, const DisplayPort& port, TTdTexts& texts,
                         UiServices& ui, TickSource& ticks)
    : TVek7x(port, texts, ui, texts.Catalog(), ticks), m_worker(worker) {}

void DialogVek7x::DoInfo(std::string_view text) {
  // The length is passed because a string_view need not end in a null.
  m_worker.ReportInfo(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

DialogWorker::DialogWorker(const TTdTexts& texts, const ProtocolMaker& makeProtocol)
    : m_texts(std::make_unique<TTdTexts>(texts)), m_protocol(makeProtocol(*this, *m_texts)) {}

DialogWorker::~DialogWorker() {
  Join();
}

void DialogWorker::Join() {
  wait();
  MarkWorkerJoined(this);
}

void DialogWorker::HandBack() {
  emit TextsHandedBack(m_texts->Content());
}

void DialogWorker::run() {
  Work();
  MarkWorkerEnd(this);
}

} // namespace dz
