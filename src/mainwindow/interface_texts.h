#pragma once

// The main window's texts in the catalog's language. Controls are found by object name
// under the window, so the binding names each control once, in the order the texts are
// set; a key missing from the language shows the key itself.

#include "platform/ui_services.h"

#include <array>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace dz {

class NationalStringList;

// What the window keeps for itself rather than shows on a control.
struct InterfaceTexts {
  std::array<std::string, kDialogButtonKinds> buttonCaptions; // indexed by DialogButton
  std::string fileExtension; // default extension of both file dialogs
  std::string fileFilter;    // "Description|*.ext|..." of both
};

// Sets every bound caption and hint under `window` from `catalog`: menus, actions, tool
// bar selectors, the list's header, both pages and the digit buttons with their hints.
InterfaceTexts ApplyInterfaceTextBindings(QObject& window, const NationalStringList& catalog);

// Names of bound controls that `window` does not hold.
std::vector<std::string> MissingInterfaceTargets(const QObject& window);

// The window width at which the text page's widest part and the text list fit side by
// side: the wider of the time/date group and the alarm/print check boxes (each from its
// left edge in its parent), plus the list's width, plus 35 pixels. 0 when a control is
// missing.
int InterfaceWindowWidth(const QObject& window);

} // namespace dz
