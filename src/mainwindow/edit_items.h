#pragma once

// The Undo, Redo, Cut, Copy and Paste items of the Edit menu and the tool bar. Undo and
// Redo act on the typing in the box while it edits a text, otherwise on the document's
// history. Cut, Copy and Paste run the edit control's commands, or while the text list
// has the focus the whole-text commands.

#include "document/undo_commands.h"

#include <QKeySequence>
#include <QObject>

#include <array>
#include <optional>

class QAction;

namespace dz {

class CommandWindow;
class NationalStringList;
class TextDocument;
class TextPage;

class EditItems : public QObject {
  Q_OBJECT

public:
  // Makes the items on `window` and binds them to `page`'s box and list. `catalog`,
  // `document`, `page` and `window` must outlive the items.
  EditItems(const NationalStringList& catalog, TextDocument& document, TextPage& page,
            CommandWindow& window);

  // The captions and enabled states follow the box or the document's history.
  void RefreshUndoItems();

  QAction* UndoItem() const { return m_undoItem; }
  QAction* RedoItem() const { return m_redoItem; }
  static constexpr std::size_t kCut = 0;
  static constexpr std::size_t kCopy = 1;
  static constexpr std::size_t kPaste = 2;
  // CutItem, CopyItem and PasteItem, indexed by kCut, kCopy, kPaste.
  QAction* Item(std::size_t index) const { return m_commands[index].item; }

signals:
  // An undo or redo of the document's history changed the texts at `place`.
  void StepTaken(const std::optional<StepPlace>& place);

private:
  void CreateCutCopyPaste(CommandWindow& window);
  void ConnectTextPage();
  void Undo();
  void Redo();
  void Bind(bool toTextList);
  void RefreshItems();

  struct Command {
    QAction* item = nullptr;         // CutItem, CopyItem, PasteItem
    QAction* editAction = nullptr;   // EditCut1, EditCopy1, EditPaste1
    QAction* browseAction = nullptr; // BrowseCut, BrowseCopy, BrowsePaste
    QAction* bound = nullptr;
  };

  const NationalStringList& m_catalog;
  TextDocument& m_document;
  TextPage& m_page;
  QAction* m_undoItem = nullptr;
  QAction* m_redoItem = nullptr;
  std::array<Command, 3> m_commands{};
};

} // namespace dz
