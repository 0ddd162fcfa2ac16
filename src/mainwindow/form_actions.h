#pragma once

// The main window's own actions: Exit, Preferences and the Help menu. Every other action
// belongs to the command that carries it out (command_window.h). Each member is named as
// its action's object: the catalog's texts and the tests find the actions by that name.

class QAction;
class QObject;

namespace dz {

struct HelpMenuActions {
  QAction* HelpUserGuide1 = nullptr;
  QAction* HelpKeyboardShortcuts1 = nullptr;
  QAction* HelpCheckConnection1 = nullptr;
  QAction* HelpAbout1 = nullptr;
};

struct FormActions {
  QObject* list = nullptr; // ActionList1, which owns every action of the window
  QAction* FileExit1 = nullptr;
  QAction* Options1 = nullptr;
  HelpMenuActions help;
};

} // namespace dz
