// The Help menu's windows: the user guide, offline in a window of the program's own, and
// the list of key combinations. Each is made on first use and kept beside its owner.

#include "mainwindow/help_windows.h"
#include "common/format.h"
#include "common/strings.h"
#include "language/national_strings.h"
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

void ShowUserGuide(QWidget& owner, const NationalStringList& catalog, UiServices& ui,
                   std::string_view language) {
  const std::vector<std::filesystem::path> folders = UserGuideFolders();
  const std::optional<std::filesystem::path> guide = FindUserGuide(folders, language);
  if (!guide) {
    // Every folder looked in, so that whoever copied the programs sees where to put it.
    std::string places;
    for (const std::filesystem::path& folder : folders) {
      places += (places.empty() ? "" : "\r\n") + folder.string();
    }
    ui.ShowInfo(FormatOrRaw(ExpandLineBreaks(catalog.Lookup("sUserGuideMissing")), {places}));
    return;
  }
  // One guide window, made on first use and kept beside the main window.
  auto* window = dynamic_cast<UserGuideWindow*>(
      owner.findChild<QDialog*>(QStringLiteral("UserGuideWindow"), Qt::FindDirectChildrenOnly));
  if (window == nullptr) {
    window = std::make_unique<UserGuideWindow>(catalog, &owner).release();
  }
  window->ShowGuide(*guide, CatalogText(catalog, "sUserGuideCaption"),
                    GuideIsInLanguage(*guide, language)
                        ? QString()
                        : CatalogText(catalog, "sGuideNotTranslated"));
}

void ShowKeyboardShortcuts(QWidget& owner, const QMenuBar& menus,
                           const NationalStringList& catalog) {
  // Read from the menus as they stand, so the list never differs from what the keys do.
  ShortcutRows rows;
  for (QAction* menu : menus.actions()) {
    if (menu->menu() != nullptr) {
      CollectShortcuts(*menu->menu(), rows);
    }
  }
  // The digit keys belong to the editing box, not to a menu.
  const QString ctrl = CatalogText(catalog, "sCtrl");
  const QString shift = CatalogText(catalog, "sShift");
  rows.emplace_back(CatalogText(catalog, "sShortcutVariableDigits"),
                    shift + QLatin1Char('+') + ctrl + QStringLiteral("+0 … 9, A … F"));
  rows.emplace_back(CatalogText(catalog, "sShortcutTimeDateDigits"),
                    ctrl + QStringLiteral("+0 … 9"));
  auto* window = dynamic_cast<KeyboardShortcutsWindow*>(owner.findChild<QDialog*>(
      QStringLiteral("KeyboardShortcutsWindow"), Qt::FindDirectChildrenOnly));
  if (window == nullptr) {
    window = std::make_unique<KeyboardShortcutsWindow>(&owner).release();
  }
  window->ShowShortcuts(CatalogText(catalog, "sShortcutsCaption"),
                        CatalogText(catalog, "sShortcutsCommand"),
                        CatalogText(catalog, "sShortcutsKeys"), rows);
}

} // namespace dz
