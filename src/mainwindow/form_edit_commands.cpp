// The Cut, Copy and Paste items of the Edit menu and the tool bar, bound to the edit
// control's commands or, while the text list has the focus, to the whole-text commands.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_page.h"

#include <QAction>
#include <QApplication>

namespace dz {

namespace {

// The edit control's own command (cut, copy or paste) on whatever has the focus.
void RunOnFocusedEditControl(const char* method) {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) {
    return;
  }
  const QByteArray signature = QByteArray(method) + "()";
  if (focused->metaObject()->indexOfMethod(signature.constData()) >= 0) {
    QMetaObject::invokeMethod(focused, method);
  }
}

} // namespace

void TDizAzuzForm::CreateEditCommandItems() {
  struct Names {
    const char* item;
    const char* edit;
    const char* browse;
    const char* caption;
    const char* icon;
    const char* method;
    QKeySequence::StandardKey key;
  };
  const Names names[] = {
      {"CutItem", "EditCut1", "BrowseCut", "Cu&t", "edit_cut", "cut", QKeySequence::Cut},
      {"CopyItem", "EditCopy1", "BrowseCopy", "&Copy", "edit_copy", "copy", QKeySequence::Copy},
      {"PasteItem", "EditPaste1", "BrowsePaste", "&Paste", "edit_paste", "paste",
       QKeySequence::Paste},
  };
  const std::array<void (TextPage::*)(), 3> boxCommands = {&TextPage::EditCut, &TextPage::EditCopy,
                                                           &TextPage::EditPaste};
  for (std::size_t i = 0; i < m_editCommands.size(); ++i) {
    const Names& n = names[i];
    EditCommand& command = m_editCommands[i];
    // Only the item is ever placed in a menu or on a button, so each of Ctrl+X, C and V
    // belongs to exactly one live action.
    command.item = NewAction(n.item, n.caption, n.icon, QKeySequence(n.key), nullptr);
    command.editAction = NewAction(n.edit, n.caption, nullptr, QKeySequence(n.key), nullptr);
    command.browseAction = NewAction(n.browse, n.caption, nullptr, QKeySequence(n.key), nullptr);
    // One icon for the three: each icon read from its file costs a parse at start.
    command.editAction->setIcon(command.item->icon());
    command.browseAction->setIcon(command.item->icon());
    const char* method = n.method;
    // The editing box converts what it cuts and pastes itself; any other edit control
    // gets its standard command.
    const auto boxCommand = boxCommands[i];
    connect(command.editAction, &QAction::triggered, this, [this, boxCommand, method] {
      if (QApplication::focusWidget() == &m_textPage->Memo1()) {
        (m_textPage->*boxCommand)();
      } else {
        RunOnFocusedEditControl(method);
      }
    });
    connect(command.item, &QAction::triggered, this, [&command] {
      if (command.bound != nullptr && command.bound->isEnabled()) {
        command.bound->trigger();
      }
    });
    connect(command.editAction, &QAction::changed, this, &TDizAzuzForm::RefreshEditCommandItems);
    connect(command.browseAction, &QAction::changed, this, &TDizAzuzForm::RefreshEditCommandItems);
  }
  BindEditCommands(false);
}

void TDizAzuzForm::BindEditCommands(bool toTextList) {
  for (EditCommand& command : m_editCommands) {
    command.bound = toTextList ? command.browseAction : command.editAction;
  }
  // Whole-text cut and copy work only while the list has the focus; paste also needs
  // text on the clipboard.
  if (m_textPage != nullptr) {
    m_editCommands[kCut].browseAction->setEnabled(toTextList);
    m_editCommands[kCopy].browseAction->setEnabled(toTextList);
    m_editCommands[kPaste].browseAction->setEnabled(toTextList && m_textPage->CanBrowsePaste());
  }
  RefreshEditCommandItems();
}

void TDizAzuzForm::RefreshEditCommandItems() {
  for (EditCommand& command : m_editCommands) {
    if (command.bound == nullptr) {
      continue;
    }
    command.item->setText(command.bound->text());
    command.item->setToolTip(command.bound->toolTip());
    command.item->setStatusTip(command.bound->statusTip());
    command.item->setEnabled(command.bound->isEnabled());
  }
}

} // namespace dz
