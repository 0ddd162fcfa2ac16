// The Help menu: User Guide, Keyboard Shortcuts and About (form_shell_windows.cpp opens it).

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/help_windows.h"

#include <QAction>
#include <QMenuBar>

namespace dz {

// Adds the Help menu's items in the order of the AddAction calls, which needs the menu places that
// CreateMenus sets up.
void TDizAzuzForm::CreateHelpActions() {
  HelpMenuActions& help = m_actions.help;
  help.HelpUserGuide1 = AddAction(
      {"HelpUserGuide1", "&User Guide", nullptr, QKeySequence(Qt::Key_F1)}, MenuPlace::Help);
  // The language is read at each click, so a later change of preference counts.
  connect(help.HelpUserGuide1, &QAction::triggered, this,
          [this] { ShowUserGuide(*this, m_catalog, m_ui, m_preferences.language); });
  help.HelpKeyboardShortcuts1 =
      AddAction({"HelpKeyboardShortcuts1", "&Keyboard Shortcuts"}, MenuPlace::Help);
  connect(help.HelpKeyboardShortcuts1, &QAction::triggered, this,
          [this] { ShowKeyboardShortcuts(*this, *menuBar(), m_catalog); });
  // Not connected here: ConnectShellCommands finds this action by its object name, so both must
  // change together.
  help.HelpAbout1 = AddAction({"HelpAbout1", "&About..."}, MenuPlace::Help);
}

} // namespace dz
