#pragma once

// The windows of the Help menu, each made on first use as a child of its owner and shown
// again from then on.

#include <string_view>

class QMenuBar;
class QWidget;

namespace dz {

class NationalStringList;
class UiServices;

// The user guide in `language`, or, where it is not installed, where it belongs.
void ShowUserGuide(QWidget& owner, const NationalStringList& catalog, UiServices& ui,
                   std::string_view language);

// Every key combination of `menus` and of the editing box's digit keys.
void ShowKeyboardShortcuts(QWidget& owner, const QMenuBar& menus,
                           const NationalStringList& catalog);

} // namespace dz
