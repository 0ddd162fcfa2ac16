// Help > User Guide: the guide opens in a window of the program's own, offline.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "platform/ui_services.h"
#include "widgets/catalog_text.h"
#include "widgets/user_guide_files.h"
#include "widgets/user_guide_window.h"

#include <memory>
#include <optional>
#include <vector>

namespace dz {

void TDizAzuzForm::HelpUserGuide1Execute() {
  const std::vector<std::filesystem::path> folders = UserGuideFolders();
  const std::optional<std::filesystem::path> guide = FindUserGuide(folders, m_language);
  if (!guide) {
    m_ui.ShowInfo(m_catalog.LookupFormat("sUserGuideMissing", {folders.front().string()}));
    return;
  }
  // One guide window, made on first use and kept beside the main window.
  auto* window = dynamic_cast<UserGuideWindow*>(
      findChild<QDialog*>(QStringLiteral("UserGuideWindow"), Qt::FindDirectChildrenOnly));
  if (window == nullptr) {
    window = std::make_unique<UserGuideWindow>(this).release();
  }
  window->ShowGuide(*guide, CatalogText(m_catalog, "sUserGuideCaption"),
                    GuideIsInLanguage(*guide, m_language)
                        ? QString()
                        : CatalogText(m_catalog, "sGuideNotTranslated"));
}

} // namespace dz
