/*
 * Routes five visible actions to whichever target is current. Cut, Copy and Paste each have an
 * item on show and two hidden actions, one for the edit control and one for the text list. Bind
 * picks the hidden action an item stands for, RefreshItems copies that action's look and enabled
 * state onto the item, and a click on the item triggers it. Undo and Redo choose between the box
 * and the document's history when they run, and RefreshUndoItems makes the same choice for their
 * captions, so both must test BoxEditing alike.
 */
#include "mainwindow/edit_items.h"

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_page.h"
#include "widgets/catalog_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QUndoStack>

namespace dz {

namespace {

// The edit control's own command (cut, copy or paste) on whatever has the focus.
void RunOnFocusedEditControl(const char* method) {
  // Null when no widget of this application has the keyboard focus.
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) {
    return;
  }
  // The lookup wants a full signature, so "cut" becomes "cut()", while invokeMethod below takes
  // the bare name. A focused widget without such a method, a button for example, is left alone.
  const QByteArray signature = QByteArray(method) + "()";
  if (focused->metaObject()->indexOfMethod(signature.constData()) >= 0) {
    QMetaObject::invokeMethod(focused, method);
  }
}

QString Caption(const NationalStringList& catalog, std::string_view key, const QUndoCommand* step) {
  // A null step fails the cast too, so an empty history gets the plain caption. With key "sUndo",
  // a named step looks up "sUndoNamed" and fills in the step's name.
  if (const auto* named = dynamic_cast<const NamedStep*>(step)) {
    return CatalogText(catalog, std::string(key) + "Named", {named->Name()});
  }
  return CatalogText(catalog, key);
}

} // namespace

EditItems::EditItems(const NationalStringList& catalog, TextDocument& document, TextPage& page,
                     CommandWindow& window)
    : m_catalog(catalog), m_document(document), m_page(page) {
  // One action each carries all of its shortcuts, whichever history it acts on, so that no
  // key ever belongs to two live actions.
  m_undoItem =
      window.AddAction({"UndoItem", "&Undo", "edit_undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                       MenuPlace::EditHistory);
  connect(m_undoItem, &QAction::triggered, this, &EditItems::Undo);
  m_redoItem = window.AddAction({"RedoItem", "&Redo", "edit_redo"}, MenuPlace::EditHistory);
  connect(m_redoItem, &QAction::triggered, this, &EditItems::Redo);
  // The spec above carries at most one shortcut, so the two keys of Redo are set here.
  m_redoItem->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(&document, &TextDocument::StepsChanged, this, &EditItems::RefreshUndoItems);
  // Has to run before the tool buttons and ConnectTextPage, which use the actions it stores in
  // m_commands.
  CreateCutCopyPaste(window);
  window.AddToolButton(m_commands[kCut].item, ToolPlace::Clipboard, "ButtonCut");
  window.AddToolButton(m_commands[kPaste].item, ToolPlace::Clipboard, "ButtonPaste");
  window.AddToolButton(m_commands[kCopy].item, ToolPlace::Clipboard, "ButtonCopy");
  window.AddToolButton(m_undoItem, ToolPlace::History, "ButtonUndo");
  window.AddToolButton(m_redoItem, ToolPlace::History, "ButtonRedo");
  ConnectTextPage();
}

void EditItems::CreateCutCopyPaste(CommandWindow& window) {
  struct Names {
    const char* item;
    const char* edit;
    const char* browse;
    const char* caption;
    const char* icon;
    const char* method;
    QKeySequence::StandardKey key;
  };
  // The rows follow kCut, kCopy, kPaste, as do boxCommands below and the browse table in
  // ConnectTextPage. The loops match them by index alone, so a reordering must be made in all of
  // them.
  const Names names[] = {
      {"CutItem", "EditCut1", "BrowseCut", "Cu&t", "edit_cut", "cut", QKeySequence::Cut},
      {"CopyItem", "EditCopy1", "BrowseCopy", "&Copy", "edit_copy", "copy", QKeySequence::Copy},
      {"PasteItem", "EditPaste1", "BrowsePaste", "&Paste", "edit_paste", "paste",
       QKeySequence::Paste},
  };
  const std::array<void (TextPage::*)(), 3> boxCommands = {&TextPage::EditCut, &TextPage::EditCopy,
                                                           &TextPage::EditPaste};
  for (std::size_t i = 0; i < m_commands.size(); ++i) {
    const Names& n = names[i];
    Command& command = m_commands[i];
    // Only the item is ever placed in a menu or on a button, so each of Ctrl+X, C and V
    // belongs to exactly one live action.
    command.item = window.AddAction({n.item, n.caption, n.icon, QKeySequence(n.key)},
                                    MenuPlace::EditClipboard);
    command.editAction =
        window.AddAction({n.edit, n.caption, nullptr, QKeySequence(n.key)}, MenuPlace::None);
    command.browseAction =
        window.AddAction({n.browse, n.caption, nullptr, QKeySequence(n.key)}, MenuPlace::None);
    // One icon for the three: each icon read from its file costs a parse at start.
    command.editAction->setIcon(command.item->icon());
    command.browseAction->setIcon(command.item->icon());
    const char* method = n.method;
    // The editing box converts what it cuts and pastes itself; any other edit control
    // gets its standard command.
    const auto boxCommand = boxCommands[i];
    // The focus is tested when the action runs, not when it is connected, so one action serves the
    // editing box and any other edit control.
    connect(command.editAction, &QAction::triggered, this, [this, boxCommand, method] {
      if (QApplication::focusWidget() == &m_page.Memo1()) {
        (m_page.*boxCommand)();
      } else {
        RunOnFocusedEditControl(method);
      }
    });
    // The reference stays valid because m_commands is a fixed array inside this object, and the
    // connection ends with the object. `bound` is read at each click, so a later Bind needs no
    // reconnecting.
    connect(command.item, &QAction::triggered, this, [&command] {
      if (command.bound != nullptr && command.bound->isEnabled()) {
        command.bound->trigger();
      }
    });
    // Whatever changes a hidden action, such as a new caption or enabled state, reaches the item
    // this way. RefreshItems writes to the items only, whose own change signal is not connected
    // here, so this cannot loop.
    connect(command.editAction, &QAction::changed, this, &EditItems::RefreshItems);
    connect(command.browseAction, &QAction::changed, this, &EditItems::RefreshItems);
  }
}

void EditItems::ConnectTextPage() {
  TextPage& page = m_page;
  connect(&page, &TextPage::ListFocusChanged, this, &EditItems::Bind);
  connect(&page, &TextPage::BoxEditingChanged, this, &EditItems::RefreshUndoItems);
  connect(&page.Memo1(), &QTextEdit::undoAvailable, this, &EditItems::RefreshUndoItems);
  connect(&page.Memo1(), &QTextEdit::redoAvailable, this, &EditItems::RefreshUndoItems);
  // A changed enabled state makes the browse action emit `changed`, which runs RefreshItems, so
  // the Paste item follows the clipboard while the list has the focus.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { m_commands[kPaste].browseAction->setEnabled(m_page.CanBrowsePaste()); });
  const std::array<void (TextPage::*)(), 3> browse = {&TextPage::BrowseCut, &TextPage::BrowseCopy,
                                                      &TextPage::BrowsePaste};
  for (std::size_t i = 0; i < m_commands.size(); ++i) {
    connect(m_commands[i].browseAction, &QAction::triggered, &page, browse[i]);
    // May already run RefreshItems through the `changed` signal while nothing is bound yet, which
    // is why that method skips a null `bound`.
    m_commands[i].browseAction->setEnabled(false);
  }
  // Starts with the edit control's commands, until the page reports that its list has the focus.
  Bind(false);
}

void EditItems::Undo() {
  if (m_page.BoxEditing()) {
    m_page.Memo1().undo();
  } else {
    // Tells listeners where the step changed the texts. Undoing typing in the box emits nothing,
    // as the document's history is not touched.
    emit StepTaken(m_document.Undo());
  }
  RefreshUndoItems();
}

void EditItems::Redo() {
  if (m_page.BoxEditing()) {
    m_page.Memo1().redo();
  } else {
    emit StepTaken(m_document.Redo());
  }
  RefreshUndoItems();
}

void EditItems::Bind(bool toTextList) {
  for (Command& command : m_commands) {
    // Bound before the enabled states change below, since each change can run RefreshItems at once
    // and must find the new target.
    command.bound = toTextList ? command.browseAction : command.editAction;
  }
  // Whole-text cut and copy work only while the list has the focus; paste also needs
  // text on the clipboard.
  m_commands[kCut].browseAction->setEnabled(toTextList);
  m_commands[kCopy].browseAction->setEnabled(toTextList);
  m_commands[kPaste].browseAction->setEnabled(toTextList && m_page.CanBrowsePaste());
  // Needed even after the calls above: an action whose state stays the same emits no signal. With
  // nothing to paste, for instance, the Paste browse action stays disabled, yet the item must now
  // switch to showing it.
  RefreshItems();
}

void EditItems::RefreshItems() {
  for (Command& command : m_commands) {
    if (command.bound == nullptr) {
      continue;
    }
    command.item->setText(command.bound->text());
    command.item->setToolTip(command.bound->toolTip());
    command.item->setStatusTip(command.bound->statusTip());
    command.item->setEnabled(command.bound->isEnabled());
  }
}

void EditItems::RefreshUndoItems() {
  if (m_page.BoxEditing()) {
    const TextEditBox& box = m_page.Memo1();
    // Typing in the box has no named steps, so any name left from the document's history is
    // replaced by the plain caption.
    m_undoItem->setText(Caption(m_catalog, "sUndo", nullptr));
    m_redoItem->setText(Caption(m_catalog, "sRedo", nullptr));
    m_undoItem->setEnabled(box.document()->isUndoAvailable());
    m_redoItem->setEnabled(box.document()->isRedoAvailable());
    return;
  }
  const QUndoStack& steps = m_document.History().Steps();
  // The index counts the steps now applied, so the one to undo is at index - 1 and the one to redo
  // at index. With five steps, two of them undone, the index is 3: Undo names step 2 and Redo step
  // 3. The canUndo and canRedo tests keep both lookups inside the stack.
  const int index = steps.index();
  m_undoItem->setText(
      Caption(m_catalog, "sUndo", steps.canUndo() ? steps.command(index - 1) : nullptr));
  m_redoItem->setText(
      Caption(m_catalog, "sRedo", steps.canRedo() ? steps.command(index) : nullptr));
  m_undoItem->setEnabled(steps.canUndo());
  m_redoItem->setEnabled(steps.canRedo());
}

} // namespace dz
