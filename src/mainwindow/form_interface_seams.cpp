// The window's interface texts in the catalog's language, its reopen list, and the
// preferences dialog and About box it opens.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/interface_texts.h"
#include "mainwindow/reopen_list.h"
#include "mainwindow/reopen_menu.h"
#include "platform/settings_store.h"
#include "widgets/about_box.h"
#include "widgets/options_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace dz {

void TDizAzuzForm::ApplyInterfaceTexts() {
  const InterfaceTexts texts = ApplyInterfaceTextBindings(*this, NationalStrings);
  if (m_buttonCaptionSink) {
    for (std::size_t kind = 0; kind < kDialogButtonKinds; ++kind) {
      m_buttonCaptionSink(static_cast<DialogButton>(kind), texts.buttonCaptions[kind]);
    }
  }
  for (FileDialogRequest* dialog : {&m_saveDialog, &m_openDialog}) {
    dialog->defaultExtension = texts.fileExtension;
    dialog->filter = texts.fileFilter;
  }
  UpdateCaption();
  RefreshUndoItems();
  SizeTextList();
  // New captions change what the layouts need; let them catch up before measuring. Until
  // the window has been shown its layouts have not placed the pages, so the width from
  // the controls' places may fall short of what the layouts need; it never wins then.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  resize(std::max(InterfaceWindowWidth(*this), sizeHint().width()), height());
}

void TDizAzuzForm::UpdateRecentFiles(const std::string& fileName) {
  m_recentFiles = dz::UpdateRecentFiles(m_recentFiles, fileName, m_iniFileName);
  UpdateReopenMenu(*m_reopenMenu, m_recentFiles, [this](std::size_t index) {
    // A copy: opening the file rewrites the list the name came from.
    const std::string name = m_recentFiles[index];
    if (QuerySaveChanges()) {
      OpenFile(name);
    }
  });
}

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
  connect(findChild<QAction*>(QStringLiteral("HelpAbout1")), &QAction::triggered, this,
          &TDizAzuzForm::HelpAbout1Execute, Qt::UniqueConnection);
  connect(findChild<QAction*>(QStringLiteral("Options1")), &QAction::triggered, this,
          &TDizAzuzForm::Options1Click, Qt::UniqueConnection);
}

void TDizAzuzForm::Options1Click() {
  TOptionsForm* optionsForm = m_optionsForm.Get();
  if (optionsForm == nullptr) {
    return;
  }
  PreferenceChoice choice{m_autoLoadLastUsedFile, m_language};
  if (!optionsForm->Execute(choice)) {
    return;
  }
  m_autoLoadLastUsedFile = choice.autoLoadLastUsedFile;
  m_language = choice.language;
  ApplyInterfaceTexts();
  WriteSettingInteger(setting::kAutoLoadLastUsedFile, m_autoLoadLastUsedFile ? 1 : 0);
  WriteSettingString(setting::kLanguage, m_language);
}

void TDizAzuzForm::HelpAbout1Execute() {
  if (TAboutBox* aboutBox = m_aboutBox.Get()) {
    aboutBox->Execute(NationalStrings);
  }
}

} // namespace dz
