// The main window's commands that talk to the display, each through its modal dialog,
// and the COM port selector.

#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "mainwindow/dizazuz_form.h"
#include "platform/settings_store.h"
#include "texts/td_texts.h"

namespace dz {

void TDizAzuzForm::FileReadFromTextdisplayExecute() {
  if (m_upDownloadDlg == nullptr) {
    return;
  }
  // Set before anything is read, so that even a cancelled read asks before it is lost.
  m_texts->Modified = true;
  m_upDownloadDlg->ReadFromDisplay(*m_texts, m_comPortIndex);
  AdaptToProduct();
  ShowFirstText();
  m_textPage->BrowseGrid()->setFocus();
}

void TDizAzuzForm::FileSaveToTextdisplayExecute() {
  if (m_upDownloadDlg == nullptr) {
    return;
  }
  m_textPage->StoreBoxText();
  m_upDownloadDlg->WriteToDisplay(*m_texts, m_comPortIndex);
  AdaptToProduct();
}

void TDizAzuzForm::ButtonSetClockClick() {
  if (m_clockDialog != nullptr) {
    m_clockDialog->ShowClock(*m_texts, m_comPortIndex);
  }
}

void TDizAzuzForm::actDetectDisplayTypeExecute() {
  if (m_detectDialog == nullptr) {
    return;
  }
  m_detectDialog->DetectDisplayType(*m_texts, m_comPortIndex);
  AdaptToProduct();
}

void TDizAzuzForm::CBComPortChange(int index) {
  m_comPortIndex = index;
  WriteSettingInteger(setting::kComPort, index);
}

} // namespace dz
