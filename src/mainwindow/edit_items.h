#pragma once

// The Undo, Redo, Cut, Copy and Paste items of the Edit menu and the tool bar. Undo and
// Redo act on the typing in the box while it edits a text, otherwise on the document's
// history. Cut, Copy and Paste run the edit control's commands, or while the text list
// has the focus the whole-text commands.

#include "document/undo_commands.h"

#include <QKeySequence>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QAction;

namespace dz {

class NationalStringList;
class TextDocument;
class TextPage;

class EditItems : public QObject {
  Q_OBJECT

public:
  // Makes an action of the window's with an object name, a caption, an icon (or none)
  // and a shortcut.
  using ActionMaker = std::function<QAction*(const char* name, const char* caption,
                                             const char* icon, const QKeySequence& key)>;
  struct Hooks {
    // Shows the user where an undo or redo changed the texts.
    std::function<void(const std::optional<StepPlace>& place)> showStep;
    // The window's modified mark follows the document's unsaved state.
    std::function<void()> showModified;
  };
  // `catalog` and `document` must outlive the items.
  EditItems(const NationalStringList& catalog, TextDocument& document, const ActionMaker& make,
            Hooks hooks);

  // The box and the list the items act on, made after the items.
  void ConnectTextPage(TextPage& page);
  // The captions and enabled states follow the box or the document's history.
  void RefreshUndoItems();

  QAction* UndoItem() const { return m_undoItem; }
  QAction* RedoItem() const { return m_redoItem; }
  static constexpr std::size_t kCut = 0;
  static constexpr std::size_t kCopy = 1;
  static constexpr std::size_t kPaste = 2;
  // CutItem, CopyItem and PasteItem, indexed by kCut, kCopy, kPaste.
  QAction* Item(std::size_t index) const { return m_commands[index].item; }

private:
  void CreateCutCopyPaste(const ActionMaker& make);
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
  Hooks m_hooks;
  TextPage* m_page = nullptr;
  QAction* m_undoItem = nullptr;
  QAction* m_redoItem = nullptr;
  std::array<Command, 3> m_commands{};
};

} // namespace dz
