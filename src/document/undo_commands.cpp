/*
 * Carries out the steps of the undo history by writing stored states back into the collection. In
 * every command undo and redo lead to one Restore, which writes the state from before or after and
 * then calls `changed` if it is set. Name looks its text up in the catalog at each call and stores
 * nothing, so it follows the language in use.
 */
#include "document/undo_commands.h"

#include "language/national_strings.h"
#include "texts/td_texts.h"

#include <stdexcept>

namespace dz {

namespace {

void RestoreTextState(TTdTexts& texts, int textIndex, const TextState& state) {
  texts.SetMessage(textIndex, state.message);
  // The cast turns a negative index into a huge one, which at() rejects with an exception.
  texts.TextFlags.at(static_cast<std::size_t>(textIndex)) = state.flags;
}

} // namespace

TextState TextStateOf(const TTdAbstractTexts& texts, int textIndex) {
  return {texts.Items(textIndex).Message, texts.TextFlags.at(static_cast<std::size_t>(textIndex))};
}

TextChangeCommand::TextChangeCommand(TTdTexts& texts, ChangeKind kind,
                                     std::vector<TextChange> changes,
                                     std::function<void(int)> changed)
    : m_texts(texts), m_kind(kind), m_changes(std::move(changes)), m_changed(std::move(changed)) {
  // The check reads the member because the parameter has been moved from. An empty list would
  // leave TextIndex, and with it Place and Name, without a first element to read.
  if (m_changes.empty()) {
    throw std::invalid_argument("a text change needs at least one text");
  }
}

void TextChangeCommand::undo() {
  Restore(false);
}

void TextChangeCommand::redo() {
  Restore(true);
}

void TextChangeCommand::Restore(bool after) {
  // All texts are written before the first call of `changed`, so a listener never sees a step half
  // done. When a step over texts 3 and 7 reports 3, text 7 is already in place too.
  for (const TextChange& change : m_changes) {
    RestoreTextState(m_texts, change.textIndex, after ? change.after : change.before);
  }
  if (m_changed) {
    for (const TextChange& change : m_changes) {
      m_changed(change.textIndex);
    }
  }
}

std::string TextChangeCommand::Name() const {
  const char* key = "sUndoEditText";
  switch (m_kind) {
  case ChangeKind::Edit:
    key = "sUndoEditText";
    break;
  case ChangeKind::Cut:
    key = "sUndoCutText";
    break;
  case ChangeKind::Paste:
    key = "sUndoPasteText";
    break;
  case ChangeKind::Delete:
    key = "sUndoDeleteText";
    break;
  case ChangeKind::Alarm:
    key = "sUndoAlarm";
    break;
  case ChangeKind::Print:
    key = "sUndoPrint";
    break;
  case ChangeKind::Replace:
    key = "sUndoReplace";
    break;
  case ChangeKind::ReplaceAll:
    // This kind is worded with a count, the others with a text number: replacing in texts 4 and 9
    // passes 2, while a paste into text 4 passes 4.
    return m_texts.Catalog().LookupFormat("sUndoReplaceAll", {TextCount()});
  }
  return m_texts.Catalog().LookupFormat(key, {TextIndex()});
}

SetupChangeCommand::SetupChangeCommand(TTdTexts& texts, int position, char before, char after,
                                       std::function<void()> changed)
    : m_texts(texts), m_position(position), m_before(before), m_after(after),
      m_changed(std::move(changed)) {}

void SetupChangeCommand::undo() {
  Restore(m_before);
}

void SetupChangeCommand::redo() {
  Restore(m_after);
}

void SetupChangeCommand::Restore(char value) {
  m_texts.SetSetupValue(m_position, value);
  if (m_changed) {
    m_changed();
  }
}

std::string SetupChangeCommand::Name() const {
  return m_texts.Catalog().Lookup("sUndoSetup");
}

CollectionChangeCommand::CollectionChangeCommand(TTdTexts& texts, CollectionChangeKind kind,
                                                 TextsContent before, TextsContent after,
                                                 std::function<void()> changed)
    : m_texts(texts), m_kind(kind), m_before(std::move(before)), m_after(std::move(after)),
      m_changed(std::move(changed)) {}

void CollectionChangeCommand::undo() {
  Restore(m_before);
}

void CollectionChangeCommand::redo() {
  Restore(m_after);
}

// The content is one of the step's own two copies, taken as const so that it stays whole for the
// next undo or redo.
void CollectionChangeCommand::Restore(const TextsContent& content) {
  m_texts.SetContent(content);
  if (m_changed) {
    m_changed();
  }
}

std::string CollectionChangeCommand::Name() const {
  if (m_kind == CollectionChangeKind::Read) {
    return m_texts.Catalog().Lookup("sUndoRead");
  }
  // The step is named after the model it leads to, for undo as well as redo: going from model A to
  // model B, both items show B.
  return m_texts.Catalog().LookupFormat("sUndoProduct",
                                        {std::string(ProductRecord(m_after.productIndex).Name)});
}

} // namespace dz
