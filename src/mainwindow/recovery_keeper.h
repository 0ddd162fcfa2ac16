#pragma once

// Keeps the document's unsaved texts in a recovery file: a few seconds after each change
// (and at the latest a while after the first unsaved one, so steady typing is kept too),
// and at once when the program is told to end. Saved or dropped texts take their recovery
// file with them. It only listens to the document and asks it for its texts, so it sits
// beside the document rather than inside it.

#include "common/debouncer.h"
#include "texts/recovery_store.h"

#include <QObject>

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

class QTimer;

namespace dz {

class TextDocument;
class TickCounter;

class RecoveryKeeper : public QObject {
  Q_OBJECT

public:
  static constexpr std::uint32_t kQuietMs = 3000;
  static constexpr std::uint32_t kLongestMs = 10000;

  // What the document's file was when the window last read or wrote it.
  using SeenOnDisk = std::function<std::optional<FileIdentity>()>;
  // `storePendingEdit` puts an edit still open in a box into the texts before they are
  // written; `ticks` times the writes; `seen` goes with each recovery, so a restore can
  // tell whether the file changed since.
  RecoveryKeeper(TextDocument& document, const RecoveryStore& store, TickCounter& ticks,
                 std::function<void()> storePendingEdit, SeenOnDisk seen = {},
                 QObject* parent = nullptr);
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

private:
  void Changed();
  bool Write();
  void RemoveKept();

  TextDocument& m_document;
  const RecoveryStore& m_store;
  Debouncer m_debouncer;
  std::function<void()> m_storePendingEdit;
  SeenOnDisk m_seen;
  QTimer* m_timer;
  std::time_t m_editedAt = 0;
  std::filesystem::path m_keptIn; // the folder of the last recovery written
  bool m_keptForNextRun = false;
};

} // namespace dz
