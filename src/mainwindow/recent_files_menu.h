#pragma once

// The window's reopen list: the most recent files, kept in DIZAZUZ.INI and shown in the
// Reopen menu. An entry whose file is gone is said so, and offered to be taken off.

#include "mainwindow/reopen_list.h"
#include "mainwindow/reopen_menu.h"

#include <filesystem>
#include <functional>
#include <string>

class QMenu;

namespace dz {

class NationalStringList;
class UiServices;

class RecentFilesMenu {
public:
  using Opener = std::function<void(const std::string& fileName)>;

  // Adds the items to `menu`; an entry chosen whose file is there goes to `open`.
  // `catalog` and `ui` must outlive the menu.
  RecentFilesMenu(const NationalStringList& catalog, UiServices& ui, QMenu& menu, Opener open);
  RecentFilesMenu(const RecentFilesMenu&) = delete;
  RecentFilesMenu& operator=(const RecentFilesMenu&) = delete;

  // Reads the list kept in `iniFileName` and shows it; later changes are kept there.
  void Load(std::filesystem::path iniFileName);
  // Puts `fileName` at the head of the list.
  void Add(const std::string& fileName);

  const RecentFileList& Files() const { return m_files; }
  const std::filesystem::path& IniFileName() const { return m_iniFileName; }

private:
  // A copy: opening rewrites the list.
  void Reopen(std::string fileName);

  const NationalStringList& m_catalog;
  UiServices& m_ui;
  Opener m_open;
  RecentFileList m_files; // index 0 the most recent
  std::filesystem::path m_iniFileName;
  ReopenMenuItems m_items{}; // ViewFile0 to ViewFile4
};

} // namespace dz
