#pragma once

// The undoable changes the window makes to the collection. A change keeps every text it
// touched as it was before and after, so undoing and redoing restore whole texts and never
// depend on replaying an edit against a collection that may since have moved on.

#include "texts/td_abstract_texts.h"
#include "texts/td_message.h"

#include <QUndoCommand>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dz {

class TTdTexts;

// One text as the collection holds it: its lines and its alarm and print switches.
struct TextState {
  TMessageRecord message;
  std::uint8_t flags = 0;

  bool operator==(const TextState& other) const {
    return message.Lines == other.message.Lines && message.Attributes == other.message.Attributes &&
           flags == other.flags;
  }
};

TextState TextStateOf(const TTdTexts& texts, int textIndex);
void RestoreTextState(TTdTexts& texts, int textIndex, const TextState& state);

// What the user did; names the Undo and Redo items.
enum class ChangeKind { Edit, Cut, Paste, Delete, Alarm, Print, Replace, ReplaceAll };

struct TextChange {
  int textIndex = 0;
  TextState before;
  TextState after;
};

// A step of the history, named in the current catalog language when the Undo and Redo
// items show it ("Paste text 5"), so that a language change renames the steps too.
class NamedStep : public QUndoCommand {
public:
  virtual std::string Name() const = 0;
};

// A user action over one or more texts, already done when it is pushed: the stack's first
// redo leaves the texts and the window alone.
class TextChangeCommand : public NamedStep {
public:
  // `shown` is told which text changed after every undo and redo, so that the user sees it.
  TextChangeCommand(TTdTexts& texts, ChangeKind kind, std::vector<TextChange> changes,
                    std::function<void(int textIndex)> shown);

  void undo() override;
  void redo() override;
  std::string Name() const override;

  ChangeKind Kind() const { return m_kind; }
  // The text the action names (the first it changed), and how many it changed.
  int TextIndex() const { return m_changes.front().textIndex; }
  int TextCount() const { return static_cast<int>(m_changes.size()); }

private:
  void Restore(bool after);

  TTdTexts& m_texts;
  ChangeKind m_kind;
  std::vector<TextChange> m_changes;
  std::function<void(int)> m_shown;
  bool m_done = true;
};

// A choice in one of the setup lists, already made when it is pushed.
class SetupChangeCommand : public NamedStep {
public:
  // `shown` is called after every undo and redo, so that the user sees the setup.
  SetupChangeCommand(TTdTexts& texts, int position, char before, char after,
                     std::function<void()> shown);

  void undo() override;
  void redo() override;
  std::string Name() const override;

private:
  void Restore(char value);

  TTdTexts& m_texts;
  int m_position;
  char m_before;
  char m_after;
  std::function<void()> m_shown;
  bool m_done = true;
};

// A change of the whole collection, already made when it is pushed: another model (picked,
// detected or taken over by a write) or a read from a display. The collection is kept
// whole before and after, so that every text, switch and setup position comes back.
enum class CollectionChangeKind { Product, Read };

class CollectionChangeCommand : public NamedStep {
public:
  // `shown` is called after every undo and redo, so that the window follows the collection.
  CollectionChangeCommand(TTdTexts& texts, CollectionChangeKind kind, TextsContent before,
                          TextsContent after, std::function<void()> shown);

  void undo() override;
  void redo() override;
  std::string Name() const override;

private:
  void Restore(const TextsContent& content);

  TTdTexts& m_texts;
  CollectionChangeKind m_kind;
  TextsContent m_before;
  TextsContent m_after;
  std::function<void()> m_shown;
  bool m_done = true;
};

} // namespace dz
