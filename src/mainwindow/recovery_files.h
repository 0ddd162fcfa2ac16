#pragma once

// The recovery files of the document's unsaved texts: this run's, kept by the keeper, and
// those an ended run left, offered once at start-up.

#include "mainwindow/recovery_keeper.h"
#include "texts/recovery_store.h"

#include <string>

namespace dz {

class CommandWindow;
class DiskChanges;
class NationalStringList;
class TextDocument;
class UiServices;

class RecoveryFiles {
public:
  // `window` gives the texts as stored and takes recovered ones. `document`, `catalog`,
  // `ui` and `window` must outlive this.
  RecoveryFiles(TextDocument& document, const NationalStringList& catalog, UiServices& ui,
                CommandWindow& window);
  RecoveryFiles(const RecoveryFiles&) = delete;
  RecoveryFiles& operator=(const RecoveryFiles&) = delete;

  RecoveryKeeper& Keeper() { return m_keeper; }
  // What the document's file is known to be goes with each recovery, and a restore makes
  // `changes` compare with what the file was then.
  void FollowDiskChanges(DiskChanges& changes);
  // Offers each recovery file that an ended run left: Restore, Discard or Later.
  void OfferAbandoned();

private:
  void SayIfChangedSince(const Recovery& recovery);

  TextDocument& m_document;
  const NationalStringList& m_catalog;
  UiServices& m_ui;
  CommandWindow& m_window;
  DiskChanges* m_diskChanges = nullptr;
  // Before the keeper, which writes into it.
  RecoveryStore m_store;
  RecoveryKeeper m_keeper;
};

} // namespace dz
