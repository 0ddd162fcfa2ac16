#include "mainwindow/recovery_files.h"

#include "common/quoted_input.h"
#include "common/strings.h"
#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "mainwindow/disk_changes.h"
#include "mainwindow/window_questions.h"
#include "platform/state_folder.h"
#include "platform/tick_source.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include <unistd.h>

namespace dz {

RecoveryFiles::RecoveryFiles(TextDocument& document, const NationalStringList& catalog,
                             UiServices& ui, CommandWindow& window)
    : m_document(document), m_catalog(catalog), m_ui(ui), m_window(window),
      m_store(StateFolder(), catalog, ::getpid()),
      m_keeper(document, m_store, SystemTicks(), &window) {}

void RecoveryFiles::FollowDiskChanges(DiskChanges& changes) {
  m_diskChanges = &changes;
  m_keeper.SetSeenOnDisk([this] { return m_diskChanges->Seen(); });
}

void RecoveryFiles::OfferAbandoned() {
  std::vector<std::string> skipped;
  std::vector<Recovery> found;
  for (const std::filesystem::path& folder :
       RecoveryFolders(m_store.Folder(), m_document.FileName())) {
    std::error_code error;
    if (folder == m_store.Folder() || std::filesystem::is_directory(folder, error)) {
      std::vector<Recovery> more = m_store.At(folder).Abandoned(&skipped);
      found.insert(found.end(), more.begin(), more.end());
    }
  }
  std::ranges::stable_sort(found, std::greater{}, &Recovery::editedAt);
  // Not the user's to decide: someone else's files, or damaged ones. Said where an
  // administrator looks, without a box at every start.
  for (const std::string& note : skipped) {
    std::cerr << "dizazuz: recovery file skipped: " << QuotedInput(note) << '\n';
  }
  for (const Recovery& recovery : found) {
    const std::string file =
        recovery.fileName.empty() ? m_catalog.Lookup("sRecoveryUntitled") : recovery.fileName;
    const std::string when =
        QLocale()
            .toString(QDateTime::fromSecsSinceEpoch(recovery.editedAt), QLocale::ShortFormat)
            .toStdString();
    const std::string question =
        m_catalog.LookupMessage("sRecoveryFound", {QuotedPath(file), when});
    const DialogButton answer =
        questions::kRecoveryFound.Ask(m_ui, question, MessageIcon::Question);
    if (answer == DialogButton::No) {
      RecoveryStore::Remove(recovery);
    } else if (answer == DialogButton::Yes && m_window.MayReplaceTexts()) {
      if (const auto loaded = m_document.ReadFile(recovery.texts)) {
        // The texts are unsaved again, under their own file's name; their new recovery
        // file is this run's.
        m_window.TakeTexts(*loaded, recovery.fileName, true);
        if (m_diskChanges != nullptr) {
          m_diskChanges->RememberAsSeen(recovery.seen);
        }
        RecoveryStore::Remove(recovery);
        m_keeper.WriteNow();
        SayIfChangedSince(recovery);
      }
    }
  }
}

// The file was changed by someone else after the texts were edited: the user learns it
// now, and a save will ask before it writes over that change.
void RecoveryFiles::SayIfChangedSince(const Recovery& recovery) {
  if (recovery.fileName.empty() || !recovery.seen ||
      CompareWithDisk(recovery.seen, recovery.fileName) == DiskChange::None) {
    return;
  }
  m_ui.ShowInfo(m_catalog.LookupMessage("sRecoveredFileChanged", {QuotedPath(recovery.fileName)}));
}

} // namespace dz
