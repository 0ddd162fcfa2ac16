// The preferences dialog and the About box the window opens.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "platform/settings_store.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

#include <QAction>

namespace dz {

void TDizAzuzForm::SetShellWindows(TAboutBox* aboutBox, TOptionsForm* optionsForm) {
  m_aboutBox = aboutBox;
  m_optionsForm = optionsForm;
  connect(m_actions.help.HelpAbout1, &QAction::triggered, this, &TDizAzuzForm::HelpAbout1Execute,
          Qt::UniqueConnection);
  connect(m_actions.edit.Options1, &QAction::triggered, this, &TDizAzuzForm::Options1Click,
          Qt::UniqueConnection);
}

void TDizAzuzForm::Options1Click() {
  if (m_optionsForm == nullptr) {
    return;
  }
  PreferenceChoice choice{m_autoLoadLastUsedFile, m_language};
  if (!m_optionsForm->Execute(choice)) {
    return;
  }
  m_autoLoadLastUsedFile = choice.autoLoadLastUsedFile;
  m_language = choice.language;
  ApplyInterfaceTexts();
  WriteSettingInteger(setting::kAutoLoadLastUsedFile, m_autoLoadLastUsedFile ? 1 : 0);
  WriteSettingString(setting::kLanguage, m_language);
}

void TDizAzuzForm::HelpAbout1Execute() {
  if (m_aboutBox != nullptr) {
    m_aboutBox->Execute(NationalStrings);
  }
}

} // namespace dz
