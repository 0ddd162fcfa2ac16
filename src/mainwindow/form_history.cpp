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
  const TextHistory* history = &m_document->History();
  connect(history, &TextHistory::UnsavedChanged, this, &TDizAzuzForm::ShowModified);
  connect(history, &TextHistory::StepsChanged, this, &TDizAzuzForm::RefreshUndoItems);
  connect(history, &TextHistory::TextRestored, this, &TDizAzuzForm::ShowChangedText);
  connect(history, &TextHistory::SetupRestored, this, &TDizAzuzForm::ShowSetup);
  connect(history, &TextHistory::CollectionRestored, this, &TDizAzuzForm::ShowChangedCollection);
  connect(m_document.get(), &TextDocument::Replaced, this, &TDizAzuzForm::ShowReplacedTexts);
  connect(m_document.get(), &TextDocument::FileNameChanged, this, &TDizAzuzForm::UpdateCaption);
}

void TDizAzuzForm::EditUndoExecute() {
  if (m_textPage->BoxEditing()) {
    m_textPage->Memo1().undo();
  } else {
    m_document->History().Undo();
  }
  RefreshUndoItems();
}

void TDizAzuzForm::EditRedoExecute() {
  if (m_textPage->BoxEditing()) {
    m_textPage->Memo1().redo();
  } else {
    m_document->History().Redo();
  }
  RefreshUndoItems();
}

void TDizAzuzForm::RecordProductChange(const TextsContent& before) {
  // The model the collection had, picked again, is no step and nothing to save.
  m_document->History().PushCollection(CollectionChangeKind::Product, before);
}

void TDizAzuzForm::TakeModel(const TTdTexts& changed) {
  TextsContent before = Texts().Content();
  Texts().SetContent(changed.Content());
  AdaptToProduct();
  m_document->History().PushCollection(CollectionChangeKind::Product, std::move(before));
}

void TDizAzuzForm::ShowChangedCollection() {
  m_lastMatch.reset();
  AdaptToProduct();
  m_pageControl->setCurrentWidget(m_tabText);
  ShowFirstText();
}

void TDizAzuzForm::ShowReplacedTexts() {
  m_lastMatch.reset();
  AdaptToProduct();
  m_textPage->ClearBox();
  ShowFirstText();
  RefreshUndoItems();
}

void TDizAzuzForm::ShowChangedText(int textIndex) {
  m_lastMatch.reset();
  m_pageControl->setCurrentWidget(m_tabText);
  m_textPage->RefreshTexts();
  m_textPage->BrowseGridSelectCell(TextListModel::kTextColumn, textIndex + 1);
}

void TDizAzuzForm::ShowSetup() {
  m_propertiesPage->ApplyProduct();
  m_pageControl->setCurrentWidget(m_tabProperties);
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
