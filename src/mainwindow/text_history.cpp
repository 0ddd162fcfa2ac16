#include "mainwindow/text_history.h"

#include "texts/td_texts.h"

#include <QUndoStack>

#include <memory>

namespace dz {

TextHistory::TextHistory(TTdTexts& texts, QObject* parent)
    : QObject(parent), m_texts(texts), m_stack(new QUndoStack(this)) {
  connect(m_stack, &QUndoStack::cleanChanged, this, &TextHistory::FollowClean);
  connect(m_stack, &QUndoStack::indexChanged, this, &TextHistory::StepsChanged);
  FollowClean();
}

TextHistory::~TextHistory() {
  // The steps go with the stack, after the collection may be gone: nothing may follow them.
  disconnect(m_stack, nullptr, this, nullptr);
}

void TextHistory::PushTexts(ChangeKind kind, std::vector<TextChange> changes) {
  if (changes.empty()) {
    return;
  }
  m_stack->push(
      std::make_unique<TextChangeCommand>(m_texts, kind, std::move(changes), [this](int index) {
        emit TextRestored(index);
      }).release()); // the stack owns its steps
}

void TextHistory::PushSetup(int position, char before, char after) {
  m_stack->push(std::make_unique<SetupChangeCommand>(m_texts, position, before, after, [this] {
                  emit SetupRestored();
                }).release()); // the stack owns its steps
}

bool TextHistory::PushCollection(CollectionChangeKind kind, TextsContent before) {
  TextsContent after = m_texts.Content();
  if (kind != CollectionChangeKind::Read && after == before) {
    return false;
  }
  m_stack->push(std::make_unique<CollectionChangeCommand>(m_texts, kind, std::move(before),
                                                          std::move(after),
                                                          [this] { emit CollectionRestored(); })
                    .release()); // the stack owns its steps
  return true;
}

void TextHistory::StartFresh(bool unsaved) {
  m_stack->clear(); // which leaves the clean state alone when there was no step
  if (unsaved) {
    m_stack->resetClean(); // no step leads back to the saved texts
  } else {
    m_stack->setClean();
  }
  FollowClean();
  emit StepsChanged();
}

void TextHistory::StartRead(bool unsavedBefore, TextsContent before) {
  StartFresh(unsavedBefore);
  PushCollection(CollectionChangeKind::Read, std::move(before));
  FollowClean();
}

void TextHistory::MarkSaved() {
  m_stack->setClean();
  FollowClean();
}

void TextHistory::MarkUnsaved() {
  m_stack->resetClean();
  FollowClean();
}

bool TextHistory::Unsaved() const {
  return !m_stack->isClean();
}

void TextHistory::Undo() {
  if (m_stack->canUndo()) {
    m_stack->undo();
  }
}

void TextHistory::Redo() {
  if (m_stack->canRedo()) {
    m_stack->redo();
  }
}

void TextHistory::FollowClean() {
  const bool unsaved = Unsaved();
  m_texts.Modified = unsaved;
  emit UnsavedChanged(unsaved);
}

} // namespace dz
