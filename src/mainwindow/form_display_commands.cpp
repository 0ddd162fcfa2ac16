// The main window's commands that talk to the display, each through its modal dialog, on
// the port chosen in the selector, named in the dialogs as the selector lists it.

#include "comm/display_port.h"
#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "language/national_strings.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "platform/settings_store.h"
#include "platform/ui_services.h"
#include "texts/display_characters.h"
#include "texts/td_texts.h"
#include "texts/texts_not_carried.h"

namespace dz {
namespace {

// Texts holding characters the display cannot show as text would show other characters or
// digits there: the user hears which, and goes on only when they say so.
bool GoesOnDespiteUndisplayable(UiServices& ui, const NationalStringList& catalog,
                                const TTdAbstractTexts& texts) {
  const std::vector<UndisplayableInText> found = UndisplayableTexts(texts);
  if (found.empty()) {
    return true;
  }
  const std::string question = catalog.LookupFormat(
      "sUndisplayableAsk", {TextNumberList(TextNumbersOf(found)),
                            UndisplayablePlace(found.front().text, found.front().at, catalog)});
  const DialogButton buttons[] = {DialogButton::Yes, DialogButton::No};
  return ui.Ask(question, buttons, MessageIcon::Warning) == DialogButton::Yes;
}

} // namespace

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

std::optional<std::string> TDizAzuzForm::DisplayCommandDevice(const QObject* dialog) {
  if (dialog == nullptr) {
    return std::nullopt;
  }
  return ChosenPortDevice();
}

void TDizAzuzForm::FileReadFromTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  const std::optional<std::string> device = DisplayCommandDevice(upDownloadDlg);
  if (!device) {
    return;
  }
  // The read may replace the texts: unsaved ones are offered for saving first.
  if (!QuerySaveChanges()) {
    return;
  }
  // Only a complete read replaces the texts, as one step of a fresh history whose undo
  // brings back what the user had. A read that failed or was stopped leaves the texts,
  // their history and their unsaved state as they were; the dialog's log says how far it
  // got.
  const auto read = m_document->Aside();
  if (upDownloadDlg->ReadFromDisplay(
          *read, PortNamed(m_comPorts->Ports(), m_comPorts->Index(), *device))) {
    m_document->TakeRead(*read);
  } // otherwise the user stays on the text they were on
  m_textPage->BrowseGrid()->setFocus();
}

void TDizAzuzForm::FileSaveToTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  const std::optional<std::string> device = DisplayCommandDevice(upDownloadDlg);
  if (!device) {
    return;
  }
  m_textPage->StoreBoxText();
  if (!GoesOnDespiteUndisplayable(m_ui, m_catalog, Texts())) {
    return;
  }
  // A write to a compatible display of another model hands its model to the collection:
  // the worker writes from a copy, which the window then takes as one step.
  const auto written = m_document->Aside();
  upDownloadDlg->WriteToDisplay(*written,
                                PortNamed(m_comPorts->Ports(), m_comPorts->Index(), *device));
  m_document->TakeModel(*written);
}

void TDizAzuzForm::FileCompareWithTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  const std::optional<std::string> device = DisplayCommandDevice(upDownloadDlg);
  if (!device) {
    return;
  }
  // What the box still holds is part of what the user compares.
  m_textPage->StoreBoxText();
  if (!GoesOnDespiteUndisplayable(m_ui, m_catalog, Texts())) {
    return;
  }
  TTdTexts display{m_ui, m_catalog};
  display.SetProduct(Texts().ProductIndex);
  if (!upDownloadDlg->ReadForComparison(
          display, PortNamed(m_comPorts->Ports(), m_comPorts->Index(), *device))) {
    return; // the dialog's log and message box have said why
  }
  // The display may have reported another model than the window's.
  display.SetProduct(display.ProductIndex);
  if (m_differencesDlg == nullptr) {
    m_differencesDlg = new DifferencesDialog(m_catalog, this);
    connect(m_differencesDlg, &DifferencesDialog::TextChosen, this, &TDizAzuzForm::SelectText);
  }
  m_differencesDlg->ShowDifferences(Texts(), display);
}

void TDizAzuzForm::SelectText(int textIndex) {
  // A choice in another window leaves the box: the edit in it is kept, as one step.
  m_textPage->LeaveBox();
  m_pageControl->setCurrentWidget(m_tabText);
  m_textPage->BrowseGridSelectCell(TextListModel::kTextColumn, textIndex + 1);
  activateWindow();
  m_textPage->BrowseGrid()->setFocus(Qt::OtherFocusReason);
}

void TDizAzuzForm::ButtonSetClockClick() {
  TClockDialog* clockDialog = m_clockDialog.Get();
  const std::optional<std::string> device = DisplayCommandDevice(clockDialog);
  if (!device) {
    return;
  }
  clockDialog->ShowClock(*m_document->Aside(), PortNamed(m_comPorts->Ports(), m_comPorts->Index(),
                                                         *device)); // the texts stay
}

void TDizAzuzForm::actDetectDisplayTypeExecute() {
  TDlgDetectDisplayType* detectDialog = m_detectDialog.Get();
  const std::optional<std::string> device = DisplayCommandDevice(detectDialog);
  if (!device) {
    return;
  }
  // The adaptation reloads the box: an edit still open in it is stored first.
  m_textPage->StoreBoxText();
  // The worker works on a copy; the texts take the display's model, as one step of the
  // history, unsaved until saved, as a change in the product selector.
  const auto detected = m_document->Aside();
  detectDialog->DetectDisplayType(*detected,
                                  PortNamed(m_comPorts->Ports(), m_comPorts->Index(), *device));
  m_document->TakeModel(*detected);
}

} // namespace dz
