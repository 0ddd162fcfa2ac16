#pragma once

// The document's file changed, replaced or removed on disk by someone else: noticed when
// the watcher says so and again before a save, and put to the user.

#include "mainwindow/disk_watcher.h"
#include "platform/file_identity.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace dz {

class NationalStringList;
class TextDocument;
class TTdTexts;
class UiServices;

class DiskChanges : public QObject {
  Q_OBJECT

public:
  // `reload` takes the file's new texts in place of the document's; `saveAs` runs the Save
  // As command when the user keeps their texts under another name.
  using Reload = std::function<void(const TTdTexts& texts, const std::string& fileName)>;
  DiskChanges(TextDocument& document, UiServices& ui, const NationalStringList& catalog,
              Reload reload, std::function<void()> saveAs);

  // The document's file as it is now counts as what the document last saw there.
  void Remember();
  // What an earlier run saw there counts instead (restored texts): a change made since is
  // then one that a save asks about. Without it, the file as it is now counts.
  void RememberAsSeen(const std::optional<FileIdentity>& seen);
  [[nodiscard]] const std::optional<FileIdentity>& Seen() const { return m_seen; }
  // Before a save over the document's file: asks when someone else has changed it since
  // it was last read or written here. True when the save may go on.
  bool MayOverwrite();
  // Whether the document's file holds the bytes last read or written there.
  [[nodiscard]] bool FileAsSeen() const;

private:
  void MayHaveChanged();

  TextDocument& m_document;
  UiServices& m_ui;
  const NationalStringList& m_catalog;
  Reload m_reload;
  std::function<void()> m_saveAs;
  DiskWatcher m_watcher;
  std::optional<FileIdentity> m_seen;
  std::optional<FileIdentity> m_declined; // a change the user chose to keep theirs over
  bool m_asking = false;
};

} // namespace dz
