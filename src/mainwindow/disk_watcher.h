#pragma once

// Tells when the document's file may have changed on disk. Editors and sync tools often
// replace a file by renaming a new one over it, which ends the watch on the old inode, so
// the file is watched again after every event, and its folder too, to see it come back.
// Whether anything really changed is for the caller to decide (FileIdentity): an event
// only says "look".

#include <QObject>

#include <filesystem>

class QFileSystemWatcher;

namespace dz {

class DiskWatcher : public QObject {
  Q_OBJECT

public:
  explicit DiskWatcher(QObject* parent = nullptr);
  ~DiskWatcher() override;
  DiskWatcher(const DiskWatcher&) = delete;
  DiskWatcher& operator=(const DiskWatcher&) = delete;

  // Watches `file` in place of the one before; an empty name watches nothing.
  void Watch(const std::filesystem::path& file);

signals:
  void MayHaveChanged();

private:
  void Rearm();
  void Event();

  QFileSystemWatcher* m_watcher;
  std::filesystem::path m_file;
};

} // namespace dz
