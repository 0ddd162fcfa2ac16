#pragma once

// Keeps the document's unsaved texts in a recovery file: a few seconds after each change,
// typing still in the box included (and at the latest a while after the first unsaved one,
// so steady typing is kept too), and at once when the program is told to end. Saved or dropped
// texts take their recovery file with them. It only listens to the document and asks it for its
// texts, so it sits beside the document rather than inside it.

#include "common/debouncer.h"
#include "texts/recovery_store.h"

#include <QObject>

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

class QTimer;

namespace dz {

class OpenTexts;
class TextDocument;
class TTdTexts;
class TickCounter;

class RecoveryKeeper : public QObject {
  Q_OBJECT

public:
  static constexpr std::uint32_t kQuietMs = 3000;
  static constexpr std::uint32_t kLongestMs = 10000;

  // What the document's file was when the window last read or wrote it.
  using SeenOnDisk = std::function<std::optional<FileIdentity>()>;
  // `openTexts`, when given, counts and stores an edit still open in the box (which must
  // then call OpenEditChanged as it goes); `ticks` times the writes.
  RecoveryKeeper(TextDocument& document, const RecoveryStore& store, TickCounter& ticks,
                 OpenTexts* openTexts, QObject* parent = nullptr);
  // `seen` goes with each recovery written from now on, so a restore can tell whether the
  // file changed since.
  void SetSeenOnDisk(SeenOnDisk seen) { m_seen = std::move(seen); }
  ~RecoveryKeeper() override;
  RecoveryKeeper(const RecoveryKeeper&) = delete;
  RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

  // The program is about to end: unsaved texts are written now, whatever the delay, and
  // stay for the next start. False when no place would take them.
  bool WriteNow();
  // Writes when the changes are due; the timer calls it, a test after moving its clock.
  void WriteIfDue();
  // The texts were saved or given up: no recovery is kept for them.
  void Forget();
  [[nodiscard]] const RecoveryStore& Store() const { return m_store; }
  // The typing in the box changed: a change like any other, kept once the changes pause.
  void OpenEditChanged() { Changed(); }

private:
  void Changed();
  [[nodiscard]] bool Unsaved() const;
  // The texts with an edit still open in the box stored.
  const TTdTexts& StoredTexts();
  // True when the texts are kept, or nothing is left to keep.
  bool Write();
  void RemoveKept();

  TextDocument& m_document;
  const RecoveryStore& m_store;
  Debouncer m_debouncer;
  OpenTexts* m_openTexts;
  QTimer* m_timer;
  SeenOnDisk m_seen;
  std::time_t m_editedAt = 0;
  std::filesystem::path m_keptIn; // the folder of the last recovery written
  bool m_keptForNextRun = false;
};

} // namespace dz
