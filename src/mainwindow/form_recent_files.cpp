// The window's reopen list: the most recent files, kept in the settings and shown in the
// Reopen menu.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/reopen_list.h"
#include "mainwindow/reopen_menu.h"

namespace dz {

void TDizAzuzForm::UpdateRecentFiles(const std::string& fileName) {
  m_recentFiles = dz::UpdateRecentFiles(m_recentFiles, fileName, m_iniFileName);
  UpdateReopenMenu(m_reopenItems, m_recentFiles);
}

} // namespace dz
