// The main window's commands that talk to the display, each through its modal dialog, on
// the device of the adapter chosen in the COM port selector.

#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "platform/settings_store.h"
#include "texts/td_texts.h"

namespace dz {

namespace {

// While a dialog's worker writes the collection, the window must not paint from it: the
// list and the pages stay as they are until the dialog has closed.
class FrozenView {
public:
  explicit FrozenView(QWidget& view) : m_view(view) { m_view.setUpdatesEnabled(false); }
  ~FrozenView() { m_view.setUpdatesEnabled(true); }
  FrozenView(const FrozenView&) = delete;
  FrozenView& operator=(const FrozenView&) = delete;

private:
  QWidget& m_view;
};

} // namespace

std::optional<std::string> TDizAzuzForm::DisplayCommandDevice(const QObject* dialog) {
  if (dialog == nullptr) {
    return std::nullopt;
  }
  return ChosenPortDevice();
}

void TDizAzuzForm::FileReadFromTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  const std::optional<std::string> device = DisplayCommandDevice(upDownloadDlg);
  if (!device) {
    return;
  }
  // The read may replace the texts: unsaved ones are offered for saving first.
  if (!QuerySaveChanges()) {
    return;
  }
  // A read that reached the display replaces the collection and marks it modified, even
  // when it was stopped or failed part way: it is then the one step of a fresh history, so
  // that undoing it brings back what the user had. One that did not reach the display
  // leaves the texts, and their history, as they were.
  const bool wasModified = m_texts->Modified;
  TextsContent before = m_texts->Content();
  m_texts->Modified = false;
  {
    const FrozenView frozen(*centralWidget());
    upDownloadDlg->ReadFromDisplay(*m_texts, m_comPortIndex, *device);
  }
  const bool replaced = m_texts->Modified;
  m_texts->Modified = replaced || wasModified;
  if (replaced) {
    AdaptToProduct();
    ShowFirstText();
    StartReadHistory(wasModified, std::move(before));
  } // otherwise the user stays on the text they were on
  m_textPage->BrowseGrid()->setFocus();
}

void TDizAzuzForm::FileSaveToTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  const std::optional<std::string> device = DisplayCommandDevice(upDownloadDlg);
  if (!device) {
    return;
  }
  m_textPage->StoreBoxText();
  // A write to a compatible display of another model hands its model to the collection.
  TextsContent before = m_texts->Content();
  upDownloadDlg->WriteToDisplay(*m_texts, m_comPortIndex, *device);
  AdaptToProduct();
  PushCollectionChange(CollectionChangeKind::Product, std::move(before));
}

void TDizAzuzForm::FileCompareWithTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  const std::optional<std::string> device = DisplayCommandDevice(upDownloadDlg);
  if (!device) {
    return;
  }
  // What the box still holds is part of what the user compares.
  m_textPage->StoreBoxText();
  TTdTexts display{m_ui, m_catalog};
  display.SetProduct(m_texts->ProductIndex);
  if (!upDownloadDlg->ReadForComparison(display, m_comPortIndex, *device)) {
    return; // the dialog's log and message box have said why
  }
  // The display may have reported another model than the window's.
  display.SetProduct(display.ProductIndex);
  if (m_differencesDlg == nullptr) {
    m_differencesDlg = new DifferencesDialog(m_catalog, this);
    connect(m_differencesDlg, &DifferencesDialog::TextChosen, this, &TDizAzuzForm::SelectText);
  }
  m_differencesDlg->ShowDifferences(*m_texts, display);
}

void TDizAzuzForm::SelectText(int textIndex) {
  m_pageControl->setCurrentWidget(m_tabText);
  m_textPage->BrowseGridSelectCell(TextListModel::kTextColumn, textIndex + 1);
  activateWindow();
  m_textPage->BrowseGrid()->setFocus(Qt::OtherFocusReason);
}

void TDizAzuzForm::ButtonSetClockClick() {
  TClockDialog* clockDialog = m_clockDialog.Get();
  const std::optional<std::string> device = DisplayCommandDevice(clockDialog);
  if (!device) {
    return;
  }
  clockDialog->ShowClock(*m_texts, m_comPortIndex, *device);
}

void TDizAzuzForm::actDetectDisplayTypeExecute() {
  TDlgDetectDisplayType* detectDialog = m_detectDialog.Get();
  const std::optional<std::string> device = DisplayCommandDevice(detectDialog);
  if (!device) {
    return;
  }
  // The adaptation reloads the box: an edit still open in it is stored first.
  m_textPage->StoreBoxText();
  TextsContent before = m_texts->Content();
  {
    const FrozenView frozen(*centralWidget());
    detectDialog->DetectDisplayType(*m_texts, m_comPortIndex, *device);
  }
  AdaptToProduct();
  // The texts now belong to the display's model: a step of the history, unsaved until
  // saved, as a change in the product selector.
  PushCollectionChange(CollectionChangeKind::Product, std::move(before));
}

} // namespace dz
