#pragma once

// The undo history of the document's texts: every change made through the document is one
// step, and the texts count as unsaved exactly while the history is away from the state
// last saved or loaded. Anything after which undoing would restore texts that no longer
// belong to the document (another file, a read) starts a fresh history.

#include "document/undo_commands.h"

#include <QObject>

#include <memory>
#include <optional>

class QUndoStack;

namespace dz {

class TextHistory : public QObject {
  Q_OBJECT

public:
  explicit TextHistory(QObject* parent = nullptr);
  ~TextHistory() override;

  // Makes the step's change (its redo) and keeps the step.
  void Push(std::unique_ptr<NamedStep> step);
  // Forgets every step; the texts count as unsaved when `unsaved` is true, and no step
  // then leads back to saved texts.
  void StartFresh(bool unsaved);
  // The texts now match their file: undoing leads away from it.
  void MarkSaved();
  // The file is gone from the disk: nothing holds the collection any more, though every
  // step stays.
  void MarkUnsaved();

  [[nodiscard]] bool Unsaved() const;
  // Where the step undone or redone changed the texts; nothing when there was none.
  std::optional<StepPlace> Undo();
  std::optional<StepPlace> Redo();
  [[nodiscard]] const QUndoStack& Steps() const { return *m_stack; }

signals:
  void UnsavedChanged(bool unsaved);
  // The steps or the position in them changed: the Undo and Redo items follow.
  void StepsChanged();

private:
  void FollowClean();

  QUndoStack* m_stack;
};

} // namespace dz
