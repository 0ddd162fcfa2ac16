// The recovery files an ended run left: offered once at start-up.

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/recovery_keeper.h"
#include "texts/recovery_store.h"
#include "texts/td_texts.h"

#include <QDateTime>
#include <QLocale>

namespace dz {

void TDizAzuzForm::OfferRecoveries() {
  for (const Recovery& recovery : m_recovery->Store().Abandoned()) {
    const std::string file =
        recovery.fileName.empty() ? m_catalog.Lookup("sRecoveryUntitled") : recovery.fileName;
    const std::string when =
        QLocale()
            .toString(QDateTime::fromSecsSinceEpoch(recovery.editedAt), QLocale::ShortFormat)
            .toStdString();
    const std::string question =
        ExpandLineBreaks(m_catalog.LookupFormat("sRecoveryFound", {file, when}));
    const DialogButton buttons[] = {DialogButton::Yes, DialogButton::No, DialogButton::Cancel};
    const DialogButton answer = m_ui.Ask(question, buttons, MessageIcon::Question);
    if (answer == DialogButton::No) {
      RecoveryStore::Remove(recovery);
    } else if (answer == DialogButton::Yes && QuerySaveChanges()) {
      if (const auto loaded = m_document->ReadFile(recovery.texts)) {
        // The texts are unsaved again, under their own file's name; their new recovery
        // file is this run's.
        ReplaceTexts(*loaded, recovery.fileName, true);
        ShowFirstText();
        RecoveryStore::Remove(recovery);
        m_recovery->WriteNow();
      }
    }
  }
}

} // namespace dz
