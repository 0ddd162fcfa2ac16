#include "mainwindow/recovery_keeper.h"

#include "document/text_document.h"
#include "mainwindow/command_window.h"
#include "texts/td_texts.h"

#include <QTimer>

#include <memory>

namespace dz {

RecoveryKeeper::RecoveryKeeper(TextDocument& document, const RecoveryStore& store,
                               TickCounter& ticks, OpenTexts* openTexts, QObject* parent)
    : QObject(parent), m_document(document), m_store(store),
      m_debouncer(ticks, kQuietMs, kLongestMs), m_openTexts(openTexts),
      m_timer(std::make_unique<QTimer>(this).release()) {
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, &RecoveryKeeper::WriteIfDue);
  const TextHistory& history = m_document.History();
  connect(&history, &TextHistory::StepsChanged, this, &RecoveryKeeper::Changed);
  connect(&history, &TextHistory::UnsavedChanged, this, &RecoveryKeeper::Changed);
  connect(&m_document, &TextDocument::CollectionChanged, this, &RecoveryKeeper::Changed);
  connect(&m_document, &TextDocument::FileNameChanged, this, &RecoveryKeeper::Changed);
}

// Only texts kept for the next run (WriteNow) outlive the keeper: a window that simply goes
// away, as in a test, leaves no recovery for a later start to offer.
RecoveryKeeper::~RecoveryKeeper() {
  if (!m_keptForNextRun) {
    RemoveKept();
  }
}

bool RecoveryKeeper::Unsaved() const {
  return m_openTexts != nullptr ? m_openTexts->TextsUnsaved() : m_document.Unsaved();
}

const TTdTexts& RecoveryKeeper::StoredTexts() {
  return m_openTexts != nullptr ? m_openTexts->StoredTexts() : m_document.Texts();
}

void RecoveryKeeper::Changed() {
  if (!Unsaved()) {
    Forget();
    return;
  }
  m_editedAt = std::time(nullptr);
  m_debouncer.Changed();
  m_timer->start(static_cast<int>(m_debouncer.DueIn().value_or(0)));
}

void RecoveryKeeper::WriteIfDue() {
  const auto dueIn = m_debouncer.DueIn();
  if (!dueIn) {
    return;
  }
  if (*dueIn > 0) {
    m_timer->start(static_cast<int>(*dueIn));
    return;
  }
  Write();
}

bool RecoveryKeeper::WriteNow() {
  if (!Unsaved()) {
    return true;
  }
  if (m_editedAt == 0) {
    m_editedAt = std::time(nullptr);
  }
  const bool kept = Write();
  m_keptForNextRun = kept && m_document.Unsaved();
  return kept;
}

// A recovery that cannot be written is not reported: the user is typing, and a message
// every few seconds would not help; the texts themselves are still in the window.
bool RecoveryKeeper::Write() {
  // Storing the box's edit is a change of its own, which this write keeps already.
  const TTdTexts& texts = StoredTexts();
  if (!m_document.Unsaved()) {
    Forget(); // the typing was taken back: nothing is left to keep
    return true;
  }
  m_debouncer.Clear();
  m_timer->stop();
  const std::optional<FileIdentity> seen = m_seen ? m_seen() : std::nullopt;
  for (const std::filesystem::path& folder :
       RecoveryFolders(m_store.Folder(), m_document.FileName())) {
    const RecoveryStore store = m_store.At(folder);
    if (!store.Write(texts, m_document.FileName(), m_editedAt, seen)) {
      if (!m_keptIn.empty() && m_keptIn != folder) {
        RemoveKept(); // one recovery of these texts, the newest
      }
      m_keptIn = folder;
      return true;
    }
    store.RemoveOwn(); // what a failed write may have left
  }
  return false;
}

void RecoveryKeeper::RemoveKept() {
  m_store.RemoveOwn();
  if (!m_keptIn.empty()) {
    m_store.At(m_keptIn).RemoveOwn();
    m_keptIn.clear();
  }
}

void RecoveryKeeper::Forget() {
  m_keptForNextRun = false;
  m_debouncer.Clear();
  m_timer->stop();
  m_editedAt = 0;
  RemoveKept();
}

} // namespace dz
