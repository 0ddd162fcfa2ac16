// The window's reopen list: the most recent files, kept in the settings and shown in the
// Reopen menu.

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/reopen_list.h"
#include "mainwindow/reopen_menu.h"

namespace dz {

void TDizAzuzForm::UpdateRecentFiles(const std::string& fileName) {
  m_recentFiles = dz::UpdateRecentFiles(m_recentFiles, fileName, m_iniFileName);
  UpdateReopenMenu(m_reopenItems, m_recentFiles);
}

void TDizAzuzForm::ReopenRecentFile(std::string fileName) {
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    const DialogButton buttons[] = {DialogButton::Yes, DialogButton::No};
    if (m_ui.Ask(ExpandLineBreaks(m_catalog.LookupFormat("sReopenFileGone", {fileName})), buttons,
                 MessageIcon::Warning) == DialogButton::Yes) {
      m_recentFiles = RemoveRecentFile(m_recentFiles, fileName, m_iniFileName);
      UpdateReopenMenu(m_reopenItems, m_recentFiles);
    }
    return;
  }
  if (QuerySaveChanges()) {
    OpenFile(fileName);
  }
}

} // namespace dz
