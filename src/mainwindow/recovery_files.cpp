#include "mainwindow/recovery_files.h"

#include "common/strings.h"
#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "platform/state_folder.h"
#include "platform/tick_source.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"

#include <QDateTime>
#include <QLocale>

#include <unistd.h>

namespace dz {

RecoveryFiles::RecoveryFiles(TextDocument& document, const NationalStringList& catalog,
                             UiServices& ui, CommandWindow& window)
    : m_document(document), m_catalog(catalog), m_ui(ui), m_window(window),
      m_store(StateFolder(), catalog, ::getpid()),
      m_keeper(document, m_store, SystemTicks(), &window) {}

void RecoveryFiles::OfferAbandoned() {
  for (const Recovery& recovery : m_store.Abandoned()) {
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
    } else if (answer == DialogButton::Yes && m_window.MayReplaceTexts()) {
      if (const auto loaded = m_document.ReadFile(recovery.texts)) {
        // The texts are unsaved again, under their own file's name; their new recovery
        // file is this run's.
        m_window.TakeTexts(*loaded, recovery.fileName, true);
        RecoveryStore::Remove(recovery);
        m_keeper.WriteNow();
      }
    }
  }
}

} // namespace dz
