/*
 * Builds the main window, runs its start-up and then gives it makers for the remaining windows.
 * The makers are stored, not called, here.
 */
#include "shell/program_windows.h"

#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "mainwindow/display_commands.h"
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
  // Set before FormCreate so that button captions applied during start-up already reach the
  // message boxes.
  windows.mainForm->SetButtonCaptionSink(std::move(buttonCaptions));
  if (!windows.mainForm->FormCreate(arguments)) {
    return std::nullopt;
  }
  // The other windows are made when first opened: the start shows only the main window.
  TDizAzuzForm* form = windows.mainForm.get();
  // The makers capture the plain pointer, not the local `windows`, which is gone after the return.
  // The form stays at the same heap address when its unique_ptr moves to the caller. `catalog` and
  // `ui` are held by reference and must outlive the form.
  form->SetShellWindows([form] { return new TAboutBox(form); },
                        [form, &catalog, &ui] { return new TOptionsForm(catalog, ui, form); });
  form->Displays().SetDialogs(DisplayCommands::DialogMakers{
      [form, &catalog, &ui] { return new TUpDownloadDlg(ui, catalog, form); },
      [form, &catalog, &ui] { return new TClockDialog(ui, catalog, form); },
      [form, &ui] { return new TDlgDetectDisplayType(ui, form); }});
  return windows;
}

} // namespace dz
