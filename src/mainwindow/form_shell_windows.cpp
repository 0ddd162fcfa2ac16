// The preferences dialog and the About box the window opens.

#include "comm/network_port_list.h"
#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "platform/settings_store.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

#include <QAction>

namespace dz {

void TDizAzuzForm::SetShellWindows(TAboutBox* aboutBox, TOptionsForm* optionsForm) {
  m_aboutBox.Set(aboutBox);
  m_optionsForm.Set(optionsForm);
  ConnectShellCommands();
}

void TDizAzuzForm::SetShellWindows(WindowOnDemand<TAboutBox>::Maker aboutBox,
                                   WindowOnDemand<TOptionsForm>::Maker optionsForm) {
  m_aboutBox.SetMaker(std::move(aboutBox));
  m_optionsForm.SetMaker(std::move(optionsForm));
  ConnectShellCommands();
}

void TDizAzuzForm::ConnectShellCommands() {
  connect(m_actions.help.HelpAbout1, &QAction::triggered, this, &TDizAzuzForm::HelpAbout1Execute,
          Qt::UniqueConnection);
  connect(m_actions.edit.Options1, &QAction::triggered, this, &TDizAzuzForm::Options1Click,
          Qt::UniqueConnection);
}

void TDizAzuzForm::Options1Click() {
  TOptionsForm* optionsForm = m_optionsForm.Get();
  if (optionsForm == nullptr) {
    return;
  }
  PreferenceChoice choice{m_autoLoadLastUsedFile, m_language, {}};
  try {
    choice.networkPorts = ReadNetworkPorts(TnRegistry());
  } catch (const SettingsError&) {
    // An unreadable store is reported where it is read at start; the list starts empty.
  }
  const std::vector<NetworkPortEntry> portsBefore = choice.networkPorts;
  if (!optionsForm->Execute(choice)) {
    return;
  }
  if (choice.networkPorts != portsBefore) {
    try {
      TnRegistry store;
      WriteNetworkPorts(store, choice.networkPorts);
    } catch (const SettingsError& error) {
      m_ui.ShowInfo(error.what());
    }
    RefreshComPorts();
  }
  m_autoLoadLastUsedFile = choice.autoLoadLastUsedFile;
  m_language = choice.language;
  ApplyInterfaceTexts();
  WriteSettingInteger(setting::kAutoLoadLastUsedFile, m_autoLoadLastUsedFile ? 1 : 0);
  WriteSettingString(setting::kLanguage, m_language);
}

void TDizAzuzForm::HelpAbout1Execute() {
  if (TAboutBox* aboutBox = m_aboutBox.Get()) {
    aboutBox->Execute(m_catalog);
  }
}

} // namespace dz
