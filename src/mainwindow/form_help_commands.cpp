// Help > User Guide and Keyboard Shortcuts.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/help_windows.h"

#include <QMenuBar>

namespace dz {

void TDizAzuzForm::HelpUserGuide1Execute() {
  ShowUserGuide(*this, m_catalog, m_ui, m_preferences.language);
}

void TDizAzuzForm::HelpKeyboardShortcuts1Execute() {
  ShowKeyboardShortcuts(*this, *menuBar(), m_catalog);
}

} // namespace dz
