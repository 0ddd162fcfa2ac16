/*
 * Merges the file and folder notifications of one QFileSystemWatcher into the MayHaveChanged
 * signal. Watch drops the old paths and stores the new one, then Rearm adds whichever watch is
 * missing, as it does again on later events.
 */
#include "mainwindow/disk_watcher.h"

#include <QFileSystemWatcher>
#include <QStringList>

namespace dz {

DiskWatcher::DiskWatcher(QObject* parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)) {
  connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskWatcher::Event);
  connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DiskWatcher::Event);
}

DiskWatcher::~DiskWatcher() = default;

void DiskWatcher::Watch(const std::filesystem::path& file) {
  m_file = file;
  const QStringList watched = m_watcher->files() + m_watcher->directories();
  // Qt prints a warning when removePaths gets an empty list.
  if (!watched.isEmpty()) {
    m_watcher->removePaths(watched);
  }
  Rearm();
}

void DiskWatcher::Rearm() {
  if (m_file.empty()) {
    return;
  }
  const QString file = QString::fromStdString(m_file.string());
  const QString folder = QString::fromStdString(m_file.parent_path().string());
  // Adding a path already watched, or one that does not exist, only fails quietly.
  if (!m_watcher->files().contains(file)) {
    m_watcher->addPath(file);
  }
  if (!m_watcher->directories().contains(folder)) {
    m_watcher->addPath(folder);
  }
}

void DiskWatcher::Event() {
  // Rearming comes first, so changes made while a listener is still busy are noticed.
  Rearm();
  emit MayHaveChanged();
}

} // namespace dz
