#pragma once

// The document's file changed, replaced or removed on disk by someone else: noticed when
// the watcher says so and again before a save, and put to the user.

#include "mainwindow/disk_watcher.h"
#include "platform/file_identity.h"

#include <QObject>

#include <optional>
#include <string>

namespace dz {

class CommandWindow;
class NationalStringList;
class TextDocument;
class UiServices;

class DiskChanges : public QObject {
  Q_OBJECT

public:
  // `window` takes the file's new texts in place of the document's and says whether the
  // texts shown are unsaved, typing still in the box included.
  DiskChanges(TextDocument& document, UiServices& ui, const NationalStringList& catalog,
              CommandWindow& window);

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

signals:
  // The user keeps their texts under another name: Save As runs.
  void SaveAsChosen();

private:
  void MayHaveChanged();

  TextDocument& m_document;
  UiServices& m_ui;
  const NationalStringList& m_catalog;
  CommandWindow& m_window;
  DiskWatcher m_watcher;
  std::optional<FileIdentity> m_seen;
  std::optional<FileIdentity> m_declined; // a change the user chose to keep theirs over
  bool m_asking = false;
};

} // namespace dz
