// The window's steps that other parts of the program fill in: the interface texts in the
// catalog's language and the reopen list. Until then the window keeps its built-in texts
// and an empty reopen list.

#include "mainwindow/dizazuz_form.h"

namespace dz {

void TDizAzuzForm::ApplyInterfaceTexts() { UpdateCaption(); }

void TDizAzuzForm::UpdateRecentFiles(const std::string& /*fileName*/) {}

} // namespace dz
