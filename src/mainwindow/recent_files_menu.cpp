/*
 * Keeps the reopen list and its menu items in step: each change replaces m_files with the updated
 * list and then refreshes the items from it.
 */
#include "mainwindow/recent_files_menu.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/window_questions.h"
#include "platform/ui_services.h"

namespace dz {

RecentFilesMenu::RecentFilesMenu(const NationalStringList& catalog, UiServices& ui, QMenu& menu,
                                 Opener open)
    : m_catalog(catalog), m_ui(ui), m_open(std::move(open)),
      m_items(CreateReopenItems(menu, [this](std::size_t index) { Reopen(m_files[index]); })) {}

void RecentFilesMenu::Load(std::filesystem::path iniFileName) {
  // The path must be set first, because Add passes it on.
  m_iniFileName = std::move(iniFileName);
  Add("");
}

void RecentFilesMenu::Add(const std::string& fileName) {
  m_files = UpdateRecentFiles(m_files, fileName, m_iniFileName);
  UpdateReopenMenu(m_items, m_files);
}

void RecentFilesMenu::Reopen(std::string fileName) {
  std::error_code error;
  // With an error code the check does not throw; a failed check counts as a missing file.
  if (!std::filesystem::exists(fileName, error)) {
    if (questions::kReopenGone.Ask(
            m_ui, m_catalog.LookupMessage("sReopenFileGone", {QuotedPath(fileName)}),
            MessageIcon::Warning) == DialogButton::Yes) {
      m_files = RemoveRecentFile(m_files, fileName, m_iniFileName);
      UpdateReopenMenu(m_items, m_files);
    }
    return;
  }
  m_open(fileName);
}

} // namespace dz
