// The preferences dialog and the About box the window opens.

#include "mainwindow/dizazuz_form.h"

#include <QAction>

namespace dz {

void TDizAzuzForm::SetShellWindows(TAboutBox* aboutBox, TOptionsForm* optionsForm) {
  m_shellWindows->Set(aboutBox, optionsForm);
  ConnectShellCommands();
}

void TDizAzuzForm::SetShellWindows(WindowOnDemand<TAboutBox>::Maker aboutBox,
                                   WindowOnDemand<TOptionsForm>::Maker optionsForm) {
  m_shellWindows->SetMakers(std::move(aboutBox), std::move(optionsForm));
  ConnectShellCommands();
}

// Both SetShellWindows overloads end here, so this can run more than once for the same window.
// Qt::UniqueConnection refuses a connection that already exists; without it, a second call would
// make one trigger of HelpAbout1 run ShowAbout twice, and likewise for the preferences.
void TDizAzuzForm::ConnectShellCommands() {
  ShellWindows* windows = m_shellWindows.get();
  connect(m_actions.help.HelpAbout1, &QAction::triggered, windows, &ShellWindows::ShowAbout,
          Qt::UniqueConnection);
  connect(m_actions.Options1, &QAction::triggered, windows, &ShellWindows::ShowPreferences,
          Qt::UniqueConnection);
}

} // namespace dz
