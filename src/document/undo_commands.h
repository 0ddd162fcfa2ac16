#pragma once

// The steps of the texts' undo history. A step keeps every text it touches as it was before
// and after, so undoing and redoing restore whole texts and never depend on replaying an
// edit against a collection that may since have moved on. A step makes its change in
// redo(), the first time when the document pushes it; the document hears of every undo and
// redo through `changed`, the same way as of the change itself.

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

TextState TextStateOf(const TTdAbstractTexts& texts, int textIndex);

// What the user did; names the Undo and Redo items.
enum class ChangeKind { Edit, Cut, Paste, Delete, Alarm, Print, Replace, ReplaceAll };

struct TextChange {
  int textIndex = 0;
  TextState before;
  TextState after;
};

// Where a step changed the texts: one text (the first it changed), the setup, or the
// whole collection. An undo or redo shows the user that place.
struct StepPlace {
  enum class Area { Text, Setup, Collection };
  Area area = Area::Collection;
  int textIndex = 0;
};

// A step of the history, named in the current catalog language when the Undo and Redo
// items show it ("Paste text 5"), so that a language change renames the steps too.
class NamedStep : public QUndoCommand {
public:
  [[nodiscard]] virtual std::string Name() const = 0;
  [[nodiscard]] virtual StepPlace Place() const = 0;
};

// A user action over one or more texts.
class TextChangeCommand : public NamedStep {
public:
  // `changed` is told of each text after every undo and redo.
  TextChangeCommand(TTdTexts& texts, ChangeKind kind, std::vector<TextChange> changes,
                    std::function<void(int textIndex)> changed);

  void undo() override;
  void redo() override;
  [[nodiscard]] std::string Name() const override;
  [[nodiscard]] StepPlace Place() const override { return {StepPlace::Area::Text, TextIndex()}; }

  [[nodiscard]] ChangeKind Kind() const { return m_kind; }
  // The text the action names (the first it changed), and how many it changed.
  [[nodiscard]] int TextIndex() const { return m_changes.front().textIndex; }
  [[nodiscard]] int TextCount() const { return static_cast<int>(m_changes.size()); }

private:
  void Restore(bool after);

  TTdTexts& m_texts;
  ChangeKind m_kind;
  std::vector<TextChange> m_changes;
  std::function<void(int)> m_changed;
};

// A choice in one of the setup lists.
class SetupChangeCommand : public NamedStep {
public:
  // `changed` is called after every undo and redo.
  SetupChangeCommand(TTdTexts& texts, int position, char before, char after,
                     std::function<void()> changed);

  void undo() override;
  void redo() override;
  [[nodiscard]] std::string Name() const override;
  [[nodiscard]] StepPlace Place() const override { return {StepPlace::Area::Setup, 0}; }

private:
  void Restore(char value);

  TTdTexts& m_texts;
  int m_position;
  char m_before;
  char m_after;
  std::function<void()> m_changed;
};

// A change of the whole collection: another model (picked, detected or taken over by a
// write) or a read from a display. The collection is kept whole before and after, so that
// every text, switch and setup position comes back.
enum class CollectionChangeKind { Product, Read };

class CollectionChangeCommand : public NamedStep {
public:
  // `changed` is called after every undo and redo.
  CollectionChangeCommand(TTdTexts& texts, CollectionChangeKind kind, TextsContent before,
                          TextsContent after, std::function<void()> changed);

  void undo() override;
  void redo() override;
  [[nodiscard]] std::string Name() const override;
  [[nodiscard]] StepPlace Place() const override { return {StepPlace::Area::Collection, 0}; }

private:
  void Restore(const TextsContent& content);

  TTdTexts& m_texts;
  CollectionChangeKind m_kind;
  TextsContent m_before;
  TextsContent m_after;
  std::function<void()> m_changed;
};

} // namespace dz
