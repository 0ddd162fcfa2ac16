// The document's file changed, replaced or removed on disk by someone else: noticed when
// the watcher says so and again before a save, and put to the user.

#include "mainwindow/disk_changes.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "mainwindow/window_questions.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"

namespace dz {
namespace {

// A question's own event loop may deliver further watcher events: they wait for it.
class Asking {
public:
  // Holds the flag up for the object's lifetime, so that whichever way MayHaveChanged returns, the
  // flag is lowered again.
  explicit Asking(bool& flag) : m_flag(flag) { m_flag = true; }
  ~Asking() { m_flag = false; }
  Asking(const Asking&) = delete;
  Asking& operator=(const Asking&) = delete;

private:
  bool& m_flag;
};

// Two absent identities do not count as equal, so an empty m_declined never silences a question.
bool SameBytes(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
  return a && b && a->size == b->size && a->hash == b->hash;
}

} // namespace

DiskChanges::DiskChanges(TextDocument& document, UiServices& ui, const NationalStringList& catalog,
                         CommandWindow& window)
    : m_document(document), m_ui(ui), m_catalog(catalog), m_window(window) {
  connect(&m_watcher, &DiskWatcher::MayHaveChanged, this, &DiskChanges::MayHaveChanged);
}

// Forgets a declined change as well, since it was judged against the earlier state of the file.
void DiskChanges::Remember() {
  const std::string& name = m_document.FileName();
  m_seen = name.empty() ? std::nullopt : FileIdentity::Of(name);
  m_declined.reset();
  m_watcher.Watch(name);
}

void DiskChanges::RememberAsSeen(const std::optional<FileIdentity>& seen) {
  Remember();
  if (seen && !m_document.FileName().empty()) {
    m_seen = seen;
  }
}

bool DiskChanges::FileAsSeen() const {
  const std::string& name = m_document.FileName();
  return m_seen && !name.empty() && CompareWithDisk(m_seen, name) == DiskChange::None;
}

void DiskChanges::MayHaveChanged() {
  const std::string name = m_document.FileName();
  if (m_asking || name.empty()) {
    return;
  }
  const Asking asking(m_asking);
  switch (CompareWithDisk(m_seen, name)) {
  case DiskChange::None:
    return;
  case DiskChange::Gone:
    // Said once: until the file is back, there is nothing more to tell.
    m_seen.reset();
    m_document.MarkUnsaved();
    m_ui.ShowInfo(m_catalog.LookupMessage("sFileGoneFromDisk", {QuotedPath(name)}));
    return;
  case DiskChange::Changed:
    break;
  }
  const std::optional<FileIdentity> now = FileIdentity::Of(name);
  if (SameBytes(now, m_declined)) {
    return;
  }
  // Typing still in the box counts: "load it again" would throw it away.
  const bool unsaved = m_window.TextsUnsaved();
  const std::string question = m_catalog.LookupMessage(
      unsaved ? "sFileChangedKeepMine" : "sFileChangedReload", {QuotedPath(name)});
  const DialogButton answer =
      unsaved ? questions::kDiskChangedWithEdits.Ask(m_ui, question, MessageIcon::Warning)
              : questions::kDiskChanged.Ask(m_ui, question, MessageIcon::Question);
  if (answer == DialogButton::Yes) {
    BusyCursor busy(m_ui);
    if (const auto loaded = m_document.ReadFile(name)) {
      m_window.TakeTexts(*loaded, name, false);
    }
    return;
  }
  m_declined = now;
  if (answer == DialogButton::SaveAs) {
    emit SaveAsChosen();
  }
}

bool DiskChanges::MayOverwrite() {
  const std::string name = m_document.FileName();
  if (CompareWithDisk(m_seen, name) != DiskChange::Changed) {
    return true;
  }
  return questions::kOverwriteChanged.Ask(
             m_ui, m_catalog.LookupMessage("sFileChangedOverwrite", {QuotedPath(name)}),
             MessageIcon::Warning) == DialogButton::Yes;
}

} // namespace dz
