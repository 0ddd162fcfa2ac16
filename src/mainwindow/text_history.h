#pragma once

// The undo history of one text collection: every change the window makes to the texts is
// one step, and the collection counts as unsaved exactly while the history is away from
// the state last saved or loaded. The collection's `Modified` mirrors that state and is
// written here alone. Anything after which undoing would restore texts that no longer
// belong to the collection (another file, a read) starts a fresh history.

#include "mainwindow/undo_commands.h"
#include "texts/td_abstract_texts.h"

#include <QObject>

#include <vector>

class QUndoStack;

namespace dz {

class TTdTexts;

class TextHistory : public QObject {
  Q_OBJECT

public:
  // `texts` must outlive the history.
  explicit TextHistory(TTdTexts& texts, QObject* parent = nullptr);
  ~TextHistory() override;

  // A change of texts already made; nothing when `changes` is empty.
  void PushTexts(ChangeKind kind, std::vector<TextChange> changes);
  // A setup list's choice already made.
  void PushSetup(int position, char before, char after);
  // The change from `before` to the collection as it is now; false when it was no step,
  // as a model that changed nothing. A read is a step even when it brought what was there.
  bool PushCollection(CollectionChangeKind kind, TextsContent before);

  // Forgets every step; the collection counts as unsaved when `unsaved` is true, and no
  // step then leads back to saved texts.
  void StartFresh(bool unsaved);
  // After a read that replaced the collection: the history holds the read alone, whose
  // undo leads back to `before`, saved only when `unsavedBefore` is false.
  void StartRead(bool unsavedBefore, TextsContent before);
  // The collection now matches its file: undoing leads away from it.
  void MarkSaved();
  // The file is gone from the disk: nothing holds the collection any more, though every
  // step stays.
  void MarkUnsaved();

  [[nodiscard]] bool Unsaved() const;
  void Undo();
  void Redo();
  [[nodiscard]] const QUndoStack& Steps() const { return *m_stack; }

signals:
  void UnsavedChanged(bool unsaved);
  // The steps or the position in them changed: the Undo and Redo items follow.
  void StepsChanged();
  // An undo or redo changed text `textIndex`, the setup, or the whole collection.
  void TextRestored(int textIndex);
  void SetupRestored();
  void CollectionRestored();

private:
  // The one place that writes the collection's `Modified`.
  void FollowClean();

  TTdTexts& m_texts;
  QUndoStack* m_stack;
};

} // namespace dz
