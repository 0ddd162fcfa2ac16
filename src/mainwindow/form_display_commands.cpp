// The main window's display commands, carried out by its DisplayCommands on the port chosen
// in the selector, named in the dialogs as the selector lists it.

#include "comm/display_port.h"
#include "mainwindow/display_commands.h"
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

void TDizAzuzForm::CreateDisplayCommands() {
  m_displayCommands = new DisplayCommands(DisplayCommandsPlace{
      *this, *m_document, *m_textPage, m_ui, m_catalog,
      [this]() -> std::optional<DisplayPort> {
        std::optional<std::string> device = ChosenPortDevice();
        if (!device) {
          return std::nullopt;
        }
        return PortNamed(m_comPorts->Ports(), m_comPorts->Index(), std::move(*device));
      },
      [this] { return QuerySaveChanges(); },
      [this] {
        RefreshComPorts();
        return m_comPorts->Ports();
      },
      *m_cbProductType, [this](const QString& text) { SetStatusPanel(2, text); },
      [this](int index) { SelectText(index); }, [this] { return m_preferences.transferRecordFile; },
      [this] { return !m_document->Unsaved() && m_diskChanges->FileAsSeen(); },
      [this] { return m_preferences.traceFile; }});
  connect(m_actions.help.HelpCheckConnection1, &QAction::triggered, m_displayCommands,
          &DisplayCommands::CheckConnection);
}

void TDizAzuzForm::FileReadFromTextdisplayExecute() {
  m_displayCommands->ReadFromDisplay();
}

void TDizAzuzForm::FileSaveToTextdisplayExecute() {
  m_displayCommands->WriteToDisplay();
}

void TDizAzuzForm::FileCompareWithTextdisplayExecute() {
  m_displayCommands->CompareWithDisplay();
}

void TDizAzuzForm::FileSaveToManyTextdisplaysExecute() {
  m_displayCommands->WriteToManyDisplays();
}

void TDizAzuzForm::FileCompareWithManyTextdisplaysExecute() {
  m_displayCommands->CompareWithManyDisplays();
}

void TDizAzuzForm::ButtonSetClockClick() {
  m_displayCommands->ShowClock();
}

void TDizAzuzForm::actDetectDisplayTypeExecute() {
  m_displayCommands->DetectDisplayType();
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
