// How the window follows the document's undo history: the Undo and Redo items, the
// caption's modified mark, and showing what an undo or redo changed.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QAction>
#include <QTabWidget>
#include <QUndoStack>

namespace dz {

namespace {

QString Caption(const NationalStringList& catalog, std::string_view key, const QUndoCommand* step) {
  if (const auto* named = dynamic_cast<const NamedStep*>(step)) {
    return CatalogText(catalog, std::string(key) + "Named", {named->Name()});
  }
  return CatalogText(catalog, key);
}

} // namespace

void TDizAzuzForm::CreateHistory() {
  // One action each carries all of its shortcuts, whichever history it acts on, so that no
  // key ever belongs to two live actions.
  m_undoItem = NewAction("UndoItem", "&Undo", "edit_undo", QKeySequence(Qt::CTRL | Qt::Key_Z),
                         &TDizAzuzForm::EditUndoExecute);
  m_redoItem = NewAction("RedoItem", "&Redo", "edit_redo", {}, &TDizAzuzForm::EditRedoExecute);
  m_redoItem->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  const TextDocument* document = m_document.get();
  connect(document, &TextDocument::UnsavedChanged, this, &TDizAzuzForm::ShowModified);
  connect(document, &TextDocument::StepsChanged, this, &TDizAzuzForm::RefreshUndoItems);
  connect(document, &TextDocument::CollectionChanged, this, &TDizAzuzForm::FollowCollection);
  connect(document, &TextDocument::FileNameChanged, this, &TDizAzuzForm::UpdateCaption);
}

void TDizAzuzForm::EditUndoExecute() {
  if (m_textPage->BoxEditing()) {
    m_textPage->Memo1().undo();
  } else {
    ShowStep(m_document->Undo());
  }
  RefreshUndoItems();
}

void TDizAzuzForm::EditRedoExecute() {
  if (m_textPage->BoxEditing()) {
    m_textPage->Memo1().redo();
  } else {
    ShowStep(m_document->Redo());
  }
  RefreshUndoItems();
}

// The views have followed the step already; the user is shown where it was.
void TDizAzuzForm::ShowStep(const std::optional<StepPlace>& place) {
  if (!place) {
    return;
  }
  switch (place->area) {
  case StepPlace::Area::Text:
    m_lastMatch.reset();
    m_pageControl->setCurrentWidget(m_tabText);
    m_textPage->BrowseGridSelectCell(TextListModel::kTextColumn, place->textIndex + 1);
    break;
  case StepPlace::Area::Setup:
    m_pageControl->setCurrentWidget(m_tabProperties);
    break;
  case StepPlace::Area::Collection:
    m_pageControl->setCurrentWidget(m_tabText);
    break;
  }
}

// The texts may all differ: the window shows them from the first.
void TDizAzuzForm::FollowCollection() {
  m_lastMatch.reset();
  m_textPage->ClearBox();
  ShowFirstText();
}

void TDizAzuzForm::ShowModified() {
  setWindowModified(m_document->Unsaved());
}

void TDizAzuzForm::RefreshUndoItems() {
  ShowModified();
  if (m_textPage != nullptr && m_textPage->BoxEditing()) {
    const TextEditBox& box = m_textPage->Memo1();
    m_undoItem->setText(Caption(m_catalog, "sUndo", nullptr));
    m_redoItem->setText(Caption(m_catalog, "sRedo", nullptr));
    m_undoItem->setEnabled(box.document()->isUndoAvailable());
    m_redoItem->setEnabled(box.document()->isRedoAvailable());
    return;
  }
  const QUndoStack& steps = m_document->History().Steps();
  const int index = steps.index();
  m_undoItem->setText(
      Caption(m_catalog, "sUndo", steps.canUndo() ? steps.command(index - 1) : nullptr));
  m_redoItem->setText(
      Caption(m_catalog, "sRedo", steps.canRedo() ? steps.command(index) : nullptr));
  m_undoItem->setEnabled(steps.canUndo());
  m_redoItem->setEnabled(steps.canRedo());
}

} // namespace dz
