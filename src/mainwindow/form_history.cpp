// How the window follows the document: the caption with its file name and modified mark,
// and showing what an undo or redo changed.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/find_commands.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QAction>
#include <QTabWidget>
#include <QUndoStack>

namespace dz {

// The caption's modified mark follows the document's unsaved state and the typing in the
// box (ConnectTextPage), one connection each.
void TDizAzuzForm::FollowDocument() {
  const TextDocument* document = m_document.get();
  connect(document, &TextDocument::UnsavedChanged, this, &TDizAzuzForm::ShowModified);
  connect(document, &TextDocument::CollectionChanged, this, &TDizAzuzForm::FollowCollection);
  connect(document, &TextDocument::FileNameChanged, this, &TDizAzuzForm::UpdateCaption);
  // The caption names the model the texts are for, which the selector may show otherwise.
  connect(document, &TextDocument::CollectionChanged, this, &TDizAzuzForm::UpdateCaption);
}

// The views have followed the step already; the user is shown where it was.
void TDizAzuzForm::ShowStep(const std::optional<StepPlace>& place) {
  if (!place) {
    return;
  }
  switch (place->area) {
  case StepPlace::Area::Text:
    m_find->ForgetMatch();
    m_pageControl->setCurrentWidget(m_textPage);
    m_textPage->BrowseGridSelectCell(TextListModel::kTextColumn, place->textIndex + 1);
    break;
  case StepPlace::Area::Setup:
    m_pageControl->setCurrentWidget(m_propertiesPage);
    break;
  case StepPlace::Area::Collection:
    m_pageControl->setCurrentWidget(m_textPage);
    break;
  }
}

// The texts may all differ: the window shows them from the first.
void TDizAzuzForm::FollowCollection() {
  m_find->ForgetMatch();
  m_textPage->ClearBox();
  ShowFirstText();
}

void TDizAzuzForm::ShowModified() {
  setWindowModified(TextsUnsaved());
}

void TDizAzuzForm::UpdateCaption() {
  QString name =
      QString::fromStdString(std::filesystem::path(CurrentFileName()).filename().string());
  // "[*]" is where Qt shows the modified mark; a doubled one in a file name stays text.
  name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  const std::string_view model = ProductRecord(Texts().ProductIndex).Name;
  setWindowTitle(QLatin1Char('[') + name + QLatin1String("][*] ") +
                 QString::fromStdString(m_catalog.Lookup("sMainCaption")) + QLatin1String(" - ") +
                 QString::fromLatin1(model.data(), static_cast<qsizetype>(model.size())));
}

// The text list shows the collection from its first row, and text 0 is in the box.
void TDizAzuzForm::ShowFirstText() {
  m_textPage->Reload();
  m_textPage->BrowseGridSelectCell(1, 1);
}

} // namespace dz
