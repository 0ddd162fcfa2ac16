// The port the display commands (display_commands.h) run on: the one chosen in the
// selector, named in the dialogs as the selector lists it; and the choice of a text from
// another window.

#include "comm/display_port.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"

#include <QTabWidget>

namespace dz {
namespace {

// The chosen port under the name the selector lists it by (a network port's kept name),
// with the device found for it now; COMn by its number when nothing is listed.
DisplayPort PortNamed(const std::vector<ComPortEntry>& ports, int index, std::string device) {
  if (index >= 0 && index < static_cast<int>(ports.size())) {
    return DisplayPort{ports[static_cast<std::size_t>(index)].name, std::move(device)};
  }
  return DisplayPort{ComPortNumbered(index).name, std::move(device)};
}

} // namespace

std::optional<DisplayPort> TDizAzuzForm::ChosenPort() {
  std::optional<std::string> device = m_comPorts->ChosenDevice();
  if (!device) {
    return std::nullopt;
  }
  return PortNamed(m_comPorts->Ports(), m_comPorts->Index(), std::move(*device));
}

std::vector<ComPortEntry> TDizAzuzForm::ListedPorts() {
  m_comPorts->Refresh();
  return m_comPorts->Ports();
}

void TDizAzuzForm::SelectText(int textIndex) {
  // A choice in another window leaves the box: the edit in it is kept, as one step.
  m_textPage->LeaveBox();
  m_pageControl->setCurrentWidget(m_textPage);
  m_textPage->BrowseGridSelectCell(TextListModel::kTextColumn, textIndex + 1);
  activateWindow();
  m_textPage->BrowseGrid()->setFocus(Qt::OtherFocusReason);
}

} // namespace dz
