// The document's file changed, replaced or removed on disk by someone else: noticed when
// the watcher says so and again before a save, and put to the user.

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/disk_watcher.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

namespace dz {
namespace {

// A question's own event loop may deliver further watcher events: they wait for it.
class Asking {
public:
  explicit Asking(bool& flag) : m_flag(flag) { m_flag = true; }
  ~Asking() { m_flag = false; }
  Asking(const Asking&) = delete;
  Asking& operator=(const Asking&) = delete;

private:
  bool& m_flag;
};

bool SameBytes(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
  return a && b && a->size == b->size && a->hash == b->hash;
}

} // namespace

void TDizAzuzForm::RememberDiskState() {
  m_seenOnDisk = CurrentFileName().empty() ? std::nullopt : FileIdentity::Of(CurrentFileName());
  m_declinedOnDisk.reset();
  m_diskWatcher->Watch(CurrentFileName());
}

void TDizAzuzForm::DiskMayHaveChanged() {
  const std::string name = CurrentFileName();
  if (m_askingAboutDisk || name.empty()) {
    return;
  }
  const Asking asking(m_askingAboutDisk);
  switch (CompareWithDisk(m_seenOnDisk, name)) {
  case DiskChange::None:
    return;
  case DiskChange::Gone:
    // Said once: until the file is back, there is nothing more to tell.
    m_seenOnDisk.reset();
    m_document->MarkUnsaved();
    m_ui.ShowInfo(ExpandLineBreaks(m_catalog.LookupFormat("sFileGoneFromDisk", {name})));
    return;
  case DiskChange::Changed:
    break;
  }
  const std::optional<FileIdentity> now = FileIdentity::Of(name);
  if (SameBytes(now, m_declinedOnDisk)) {
    return;
  }
  const bool unsaved = m_document->Unsaved();
  const std::string question = ExpandLineBreaks(
      m_catalog.LookupFormat(unsaved ? "sFileChangedKeepMine" : "sFileChangedReload", {name}));
  const DialogButton withEdits[] = {DialogButton::Yes, DialogButton::No, DialogButton::SaveAs};
  const DialogButton withoutEdits[] = {DialogButton::Yes, DialogButton::No};
  const DialogButton answer = unsaved ? m_ui.Ask(question, withEdits, MessageIcon::Warning)
                                      : m_ui.Ask(question, withoutEdits, MessageIcon::Question);
  if (answer == DialogButton::Yes) {
    BusyCursor busy(m_ui);
    if (const auto loaded = m_document->ReadFile(name)) {
      ReplaceTexts(*loaded, name, false);
      ShowFirstText();
    }
    return;
  }
  m_declinedOnDisk = now;
  if (answer == DialogButton::SaveAs) {
    FileSaveAs1Execute();
  }
}

bool TDizAzuzForm::MayOverwriteChangedFile() {
  const std::string name = CurrentFileName();
  if (CompareWithDisk(m_seenOnDisk, name) != DiskChange::Changed) {
    return true;
  }
  const DialogButton buttons[] = {DialogButton::Yes, DialogButton::No};
  return m_ui.Ask(ExpandLineBreaks(m_catalog.LookupFormat("sFileChangedOverwrite", {name})),
                  buttons, MessageIcon::Warning) == DialogButton::Yes;
}

} // namespace dz
