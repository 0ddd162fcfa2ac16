#include "shell/program_windows.h"

#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "mainwindow/dizazuz_form.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

namespace dz {

std::optional<ProgramWindows>
CreateProgramWindows(NationalStringList& catalog, UiServices& ui,
                     std::span<const std::string> arguments,
                     std::function<void(DialogButton, std::string_view)> buttonCaptions) {
  ProgramWindows windows;
  windows.mainForm = std::make_unique<TDizAzuzForm>(catalog, ui);
  windows.mainForm->SetButtonCaptionSink(std::move(buttonCaptions));
  if (!windows.mainForm->FormCreate(arguments)) {
    return std::nullopt;
  }
  TDizAzuzForm* form = windows.mainForm.get();
  windows.mainForm->SetShellWindows(new TAboutBox(form), new TOptionsForm(catalog, ui, form));
  windows.upDownloadDlg = new TUpDownloadDlg(ui, form);
  windows.clockDialog = new TClockDialog(ui, form);
  windows.detectDialog = new TDlgDetectDisplayType(ui, form);
  form->SetDisplayDialogs(windows.upDownloadDlg, windows.clockDialog, windows.detectDialog);
  return windows;
}

} // namespace dz
