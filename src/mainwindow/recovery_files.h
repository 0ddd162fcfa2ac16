#pragma once

// The recovery files of the document's unsaved texts: this run's, kept by the keeper, and
// those an ended run left, offered once at start-up.

#include "mainwindow/recovery_keeper.h"
#include "texts/recovery_store.h"

#include <functional>
#include <optional>
#include <string>

namespace dz {

class NationalStringList;
class TextDocument;
class TTdTexts;
class UiServices;

class RecoveryFiles {
public:
  struct Hooks {
    std::function<void()> storePendingEdit; // an edit still open in the box
    std::function<bool()> mayReplaceTexts;  // asks to save unsaved texts first
    // Takes recovered texts as unsaved ones under `fileName`, and shows them; `seen` is
    // what the file was when they were edited, which a later save compares with.
    std::function<void(const TTdTexts& texts, const std::string& fileName,
                       const std::optional<FileIdentity>& seen)>
        restore;
    RecoveryKeeper::SeenOnDisk seenOnDisk; // what the document's file is known to be
  };
  // `document`, `catalog` and `ui` must outlive this.
  RecoveryFiles(TextDocument& document, const NationalStringList& catalog, UiServices& ui,
                Hooks hooks);
  RecoveryFiles(const RecoveryFiles&) = delete;
  RecoveryFiles& operator=(const RecoveryFiles&) = delete;

  RecoveryKeeper& Keeper() { return m_keeper; }
  // Offers each recovery file that an ended run left: Restore, Discard or Later.
  void OfferAbandoned();

private:
  void SayIfChangedSince(const Recovery& recovery);

  TextDocument& m_document;
  const NationalStringList& m_catalog;
  UiServices& m_ui;
  Hooks m_hooks;
  // Before the keeper, which writes into it.
  RecoveryStore m_store;
  RecoveryKeeper m_keeper;
};

} // namespace dz
