/*
 * Runs the two dialogs and carries an accepted preferences choice to the window's shared
 * preferences and the settings store. A dialog that its holder cannot supply makes the request do
 * nothing. Network ports take a path of their own: read from the store for each showing, and
 * written back and announced before the other preferences are applied.
 */
#include "mainwindow/shell_windows.h"

#include "comm/network_port_list.h"
#include "language/national_strings.h"
#include "platform/settings_store.h"
#include "platform/ui_services.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

namespace dz {

ShellWindows::ShellWindows(const NationalStringList& catalog, UiServices& ui,
                           WindowPreferences& preferences)
    : m_catalog(catalog), m_ui(ui), m_preferences(preferences) {}

void ShellWindows::Set(TAboutBox* aboutBox, TOptionsForm* optionsForm) {
  m_aboutBox.Set(aboutBox);
  m_optionsForm.Set(optionsForm);
}

void ShellWindows::SetMakers(WindowOnDemand<TAboutBox>::Maker aboutBox,
                             WindowOnDemand<TOptionsForm>::Maker optionsForm) {
  m_aboutBox.SetMaker(std::move(aboutBox));
  m_optionsForm.SetMaker(std::move(optionsForm));
}

void ShellWindows::ShowPreferences() {
  TOptionsForm* optionsForm = m_optionsForm.Get();
  if (optionsForm == nullptr) {
    return;
  }
  // The dialog edits this copy, so a cancel leaves the shared preferences as they were.
  PreferenceChoice choice{
      m_preferences.autoLoadLastUsedFile, m_preferences.language,  {},
      m_preferences.transferRecordFile,   m_preferences.traceFile, m_preferences.backupFolder};
  try {
    choice.networkPorts = ReadNetworkPorts(TnRegistry());
  } catch (const SettingsError&) {
    // An unreadable store is reported where it is read at start; the list starts empty.
  }
  // An unchanged list is neither written nor announced. After a failed read both lists start
  // empty, so accepting without adding a port leaves the store alone.
  const std::vector<NetworkPortEntry> portsBefore = choice.networkPorts;
  if (!optionsForm->Execute(choice)) {
    return;
  }
  if (choice.networkPorts != portsBefore) {
    try {
      TnRegistry store;
      WriteNetworkPorts(store, choice.networkPorts);
    } catch (const SettingsError& error) {
      // A failed write ends only the storing of the ports; the other preferences are still applied
      // below.
      m_ui.ShowInfo(error.what());
    }
    emit NetworkPortsChanged();
  }
  // These go through the reference to the caller's struct, before the signal, so its receivers
  // already find the new values there.
  m_preferences.autoLoadLastUsedFile = choice.autoLoadLastUsedFile;
  m_preferences.language = choice.language;
  m_preferences.transferRecordFile = choice.transferRecordFile;
  m_preferences.traceFile = choice.traceFile;
  m_preferences.backupFolder = choice.backupFolder;
  emit PreferencesChosen();
  WriteSettingInteger(setting::kAutoLoadLastUsedFile, m_preferences.autoLoadLastUsedFile ? 1 : 0);
  WriteSettingString(setting::kLanguage, m_preferences.language);
  WriteSettingString(setting::kTransferRecordFile, m_preferences.transferRecordFile);
  WriteSettingString(setting::kTraceFile, m_preferences.traceFile);
  WriteSettingString(setting::kDisplayBackupFolder, m_preferences.backupFolder);
}

void ShellWindows::ShowAbout() {
  if (TAboutBox* aboutBox = m_aboutBox.Get()) {
    aboutBox->Execute(m_catalog);
  }
}

} // namespace dz
