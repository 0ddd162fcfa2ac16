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
#include "texts/product_catalog.h"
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

// A display may hand its own model to the collection (a detection, a write to a compatible
// display of another model); the texts then belong to another model than the one saved,
// so the change counts as unsaved, as a change in the product selector does.
class ModelTakeOver {
public:
  explicit ModelTakeOver(TTdTexts& texts) : m_texts(texts), m_before(texts.ProductIndex) {}
  ~ModelTakeOver() {
    if (m_texts.ProductIndex != m_before) {
      m_texts.Modified = true;
    }
  }
  ModelTakeOver(const ModelTakeOver&) = delete;
  ModelTakeOver& operator=(const ModelTakeOver&) = delete;

private:
  TTdTexts& m_texts;
  std::uint8_t m_before;
};

} // namespace

void TDizAzuzForm::FileReadFromTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  if (upDownloadDlg == nullptr) {
    return;
  }
  const std::optional<std::string> device = ChosenPortDevice();
  if (!device) {
    return;
  }
  // The read may replace the texts: unsaved ones are offered for saving first.
  if (!QuerySaveChanges()) {
    return;
  }
  // A read that reached the display replaces the collection and marks it modified; one
  // that did not leaves the texts, and their history, as they were.
  const bool wasModified = m_texts->Modified;
  m_texts->Modified = false;
  {
    const FrozenView frozen(*centralWidget());
    upDownloadDlg->ReadFromDisplay(*m_texts, m_comPortIndex, *device);
  }
  const bool replaced = m_texts->Modified;
  m_texts->Modified = replaced || wasModified;
  AdaptToProduct();
  ShowFirstText();
  if (replaced) {
    StartFreshHistory();
  }
  m_textPage->BrowseGrid()->setFocus();
}

void TDizAzuzForm::FileSaveToTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  if (upDownloadDlg == nullptr) {
    return;
  }
  const std::optional<std::string> device = ChosenPortDevice();
  if (!device) {
    return;
  }
  m_textPage->StoreBoxText();
  {
    const ModelTakeOver takeOver(*m_texts);
    upDownloadDlg->WriteToDisplay(*m_texts, m_comPortIndex, *device);
  }
  AdaptToProduct();
}

void TDizAzuzForm::FileCompareWithTextdisplayExecute() {
  TUpDownloadDlg* upDownloadDlg = m_upDownloadDlg.Get();
  if (upDownloadDlg == nullptr) {
    return;
  }
  const std::optional<std::string> device = ChosenPortDevice();
  if (!device) {
    return;
  }
  // What the box still holds is part of what the user compares.
  m_textPage->StoreBoxText();
  TTdTexts display{m_ui};
  display.ProductIndex = m_texts->ProductIndex;
  if (!upDownloadDlg->ReadForComparison(display, m_comPortIndex, *device)) {
    return; // the dialog's log and message box have said why
  }
  display.LineWidth = ProductRecord(display.ProductIndex).LineWidth;
  if (m_differencesDlg == nullptr) {
    m_differencesDlg = new DifferencesDialog(this);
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
  if (clockDialog == nullptr) {
    return;
  }
  const std::optional<std::string> device = ChosenPortDevice();
  if (!device) {
    return;
  }
  clockDialog->ShowClock(*m_texts, m_comPortIndex, *device);
}

void TDizAzuzForm::actDetectDisplayTypeExecute() {
  TDlgDetectDisplayType* detectDialog = m_detectDialog.Get();
  if (detectDialog == nullptr) {
    return;
  }
  const std::optional<std::string> device = ChosenPortDevice();
  if (!device) {
    return;
  }
  // The adaptation reloads the box: an edit still open in it is stored first.
  m_textPage->StoreBoxText();
  {
    const FrozenView frozen(*centralWidget());
    const ModelTakeOver takeOver(*m_texts);
    detectDialog->DetectDisplayType(*m_texts, m_comPortIndex, *device);
  }
  AdaptToProduct();
}

} // namespace dz
