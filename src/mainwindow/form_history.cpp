// The window's undo history: every change the window makes to the texts is one step of a
// QUndoStack, and the collection counts as modified exactly while the stack is away from
// the state last saved or loaded; the caption shows it. Anything after which undoing would
// restore texts that no longer belong to the collection (another file, a read) starts a
// fresh history.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/product_adaptation.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QAction>
#include <QUndoStack>

#include <memory>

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
  m_undoStack = new QUndoStack(this);
  // One action each carries all of its shortcuts, whichever history it acts on, so that no
  // key ever belongs to two live actions.
  m_undoItem = NewAction("UndoItem", "&Undo", "edit_undo", QKeySequence(Qt::CTRL | Qt::Key_Z),
                         &TDizAzuzForm::EditUndoExecute);
  m_redoItem = NewAction("RedoItem", "&Redo", "edit_redo", {}, &TDizAzuzForm::EditRedoExecute);
  m_redoItem->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) {
    m_texts->Modified = !clean;
    ShowModified();
  });
  connect(m_undoStack, &QUndoStack::indexChanged, this, &TDizAzuzForm::RefreshUndoItems);
}

void TDizAzuzForm::EditUndoExecute() {
  if (m_textPage->BoxEditing()) {
    m_textPage->Memo1().undo();
  } else if (m_undoStack->canUndo()) {
    m_undoStack->undo();
  }
  RefreshUndoItems();
}

void TDizAzuzForm::EditRedoExecute() {
  if (m_textPage->BoxEditing()) {
    m_textPage->Memo1().redo();
  } else if (m_undoStack->canRedo()) {
    m_undoStack->redo();
  }
  RefreshUndoItems();
}

void TDizAzuzForm::PushChange(ChangeKind kind, std::vector<TextChange> changes) {
  if (changes.empty()) {
    return;
  }
  m_undoStack->push(
      std::make_unique<TextChangeCommand>(*m_texts, kind, std::move(changes), [this](int index) {
        ShowChangedText(index);
      }).release()); // the stack owns its steps
}

void TDizAzuzForm::PushSetupChange(int position, char before, char after) {
  m_undoStack->push(std::make_unique<SetupChangeCommand>(*m_texts, position, before, after, [this] {
                      m_propertiesPage->ApplyProduct();
                      m_pageControl->setCurrentWidget(m_tabProperties);
                    }).release()); // the stack owns its steps
}

bool TDizAzuzForm::PushCollectionChange(CollectionChangeKind kind, TextsContent before) {
  TextsContent after = m_texts->Content();
  // A read is a step even when it brought what was there: the texts are the display's now.
  if (kind != CollectionChangeKind::Read && after == before) {
    return false;
  }
  m_undoStack->push(std::make_unique<CollectionChangeCommand>(*m_texts, kind, std::move(before),
                                                              std::move(after),
                                                              [this] { ShowChangedCollection(); })
                        .release()); // the stack owns its steps
  return true;
}

void TDizAzuzForm::RecordProductChange(const TextsContent& before) {
  if (!PushCollectionChange(CollectionChangeKind::Product, before)) {
    // The model the collection had, picked again: no step, and nothing to save for it.
    m_texts->Modified = !m_undoStack->isClean();
    ShowModified();
  }
}

void TDizAzuzForm::ShowChangedCollection() {
  m_lastMatch.reset();
  AdaptToProduct();
  m_pageControl->setCurrentWidget(m_tabText);
  ShowFirstText();
}

void TDizAzuzForm::StartReadHistory(bool modifiedBefore, TextsContent before) {
  m_undoStack->clear();
  if (modifiedBefore) {
    m_undoStack->resetClean(); // no step leads back to the saved texts
  }
  PushCollectionChange(CollectionChangeKind::Read, std::move(before));
  RefreshUndoItems();
}

void TDizAzuzForm::ShowChangedText(int textIndex) {
  m_lastMatch.reset();
  m_pageControl->setCurrentWidget(m_tabText);
  m_textPage->RefreshTexts();
  m_textPage->BrowseGridSelectCell(TextListModel::kTextColumn, textIndex + 1);
}

void TDizAzuzForm::StartFreshHistory() {
  const bool modified = m_texts->Modified;
  m_undoStack->clear();
  if (modified) {
    m_undoStack->resetClean(); // no step leads back to the saved texts
  }
  m_texts->Modified = modified;
  RefreshUndoItems();
}

void TDizAzuzForm::MarkSaved() {
  m_undoStack->setClean();
}

void TDizAzuzForm::ShowModified() {
  setWindowModified(m_texts->Modified);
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
  const int index = m_undoStack->index();
  m_undoItem->setText(Caption(m_catalog, "sUndo",
                              m_undoStack->canUndo() ? m_undoStack->command(index - 1) : nullptr));
  m_redoItem->setText(
      Caption(m_catalog, "sRedo", m_undoStack->canRedo() ? m_undoStack->command(index) : nullptr));
  m_undoItem->setEnabled(m_undoStack->canUndo());
  m_redoItem->setEnabled(m_undoStack->canRedo());
}

} // namespace dz
