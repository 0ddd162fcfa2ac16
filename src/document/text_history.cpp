#include "document/text_history.h"

#include <QUndoStack>

namespace dz {

TextHistory::TextHistory(QObject* parent) : QObject(parent), m_stack(new QUndoStack(this)) {
  connect(m_stack, &QUndoStack::cleanChanged, this, &TextHistory::FollowClean);
  connect(m_stack, &QUndoStack::indexChanged, this, &TextHistory::StepsChanged);
}

TextHistory::~TextHistory() {
  // The steps go with the stack, after the collection may be gone: nothing may follow them.
  disconnect(m_stack, nullptr, this, nullptr);
}

void TextHistory::Push(std::unique_ptr<NamedStep> step) {
  m_stack->push(step.release()); // the stack owns its steps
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

std::optional<StepPlace> TextHistory::Undo() {
  if (!m_stack->canUndo()) {
    return std::nullopt;
  }
  const auto* step = static_cast<const NamedStep*>(m_stack->command(m_stack->index() - 1));
  const StepPlace place = step->Place();
  m_stack->undo();
  return place;
}

std::optional<StepPlace> TextHistory::Redo() {
  if (!m_stack->canRedo()) {
    return std::nullopt;
  }
  const auto* step = static_cast<const NamedStep*>(m_stack->command(m_stack->index()));
  const StepPlace place = step->Place();
  m_stack->redo();
  return place;
}

void TextHistory::FollowClean() {
  emit UnsavedChanged(Unsaved());
}

} // namespace dz
