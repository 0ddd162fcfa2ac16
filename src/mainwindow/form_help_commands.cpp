// Help > User Guide: the guide opens in a window of the program's own, offline.

#include "common/format.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "platform/ui_services.h"
#include "widgets/catalog_text.h"
#include "widgets/shortcuts_window.h"
#include "widgets/user_guide_files.h"
#include "widgets/user_guide_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dz {
namespace {

using ShortcutRows = std::vector<std::pair<QString, QString>>;

// A menu item's caption as a command's name: without its mnemonic mark and its dots.
QString CommandName(const QAction& action) {
  QString name = action.text();
  name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  while (name.endsWith(QLatin1Char('.'))) {
    name.chop(1);
  }
  return name.trimmed();
}

QString KeysText(const QAction& action) {
  QStringList keys;
  for (const QKeySequence& sequence : action.shortcuts()) {
    keys << sequence.toString(QKeySequence::NativeText);
  }
  return keys.join(QStringLiteral(", "));
}

// Every item of `menu` and its submenus that has keys, in the menu's order.
void CollectShortcuts(const QMenu& menu, ShortcutRows& rows) {
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      CollectShortcuts(*action->menu(), rows);
    } else if (!action->shortcuts().isEmpty()) {
      rows.emplace_back(CommandName(*action), KeysText(*action));
    }
  }
}

} // namespace

void TDizAzuzForm::HelpUserGuide1Execute() {
  const std::vector<std::filesystem::path> folders = UserGuideFolders();
  const std::optional<std::filesystem::path> guide = FindUserGuide(folders, m_language);
  if (!guide) {
    // Every folder looked in, so that whoever copied the programs sees where to put it.
    std::string places;
    for (const std::filesystem::path& folder : folders) {
      places += (places.empty() ? "" : "\r\n") + folder.string();
    }
    m_ui.ShowInfo(FormatOrRaw(ExpandLineBreaks(m_catalog.Lookup("sUserGuideMissing")), {places}));
    return;
  }
  // One guide window, made on first use and kept beside the main window.
  auto* window = dynamic_cast<UserGuideWindow*>(
      findChild<QDialog*>(QStringLiteral("UserGuideWindow"), Qt::FindDirectChildrenOnly));
  if (window == nullptr) {
    window = std::make_unique<UserGuideWindow>(m_catalog, this).release();
  }
  window->ShowGuide(*guide, CatalogText(m_catalog, "sUserGuideCaption"),
                    GuideIsInLanguage(*guide, m_language)
                        ? QString()
                        : CatalogText(m_catalog, "sGuideNotTranslated"));
}

} // namespace dz

namespace dz {

void TDizAzuzForm::HelpKeyboardShortcuts1Execute() {
  // Read from the menus as they stand, so the list never differs from what the keys do.
  ShortcutRows rows;
  for (QAction* menu : menuBar()->actions()) {
    if (menu->menu() != nullptr) {
      CollectShortcuts(*menu->menu(), rows);
    }
  }
  // The digit keys belong to the editing box, not to a menu.
  const QString ctrl = CatalogText(m_catalog, "sCtrl");
  const QString shift = CatalogText(m_catalog, "sShift");
  rows.emplace_back(CatalogText(m_catalog, "sShortcutVariableDigits"),
                    shift + QLatin1Char('+') + ctrl + QStringLiteral("+0 … 9, A … F"));
  rows.emplace_back(CatalogText(m_catalog, "sShortcutTimeDateDigits"),
                    ctrl + QStringLiteral("+0 … 9"));
  auto* window = dynamic_cast<KeyboardShortcutsWindow*>(
      findChild<QDialog*>(QStringLiteral("KeyboardShortcutsWindow"), Qt::FindDirectChildrenOnly));
  if (window == nullptr) {
    window = std::make_unique<KeyboardShortcutsWindow>(this).release();
  }
  window->ShowShortcuts(CatalogText(m_catalog, "sShortcutsCaption"),
                        CatalogText(m_catalog, "sShortcutsCommand"),
                        CatalogText(m_catalog, "sShortcutsKeys"), rows);
}

} // namespace dz
