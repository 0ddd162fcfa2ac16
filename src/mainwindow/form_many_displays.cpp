// Writing the texts to several displays at once, and comparing them with several displays,
// through one window that lists every port the COM port selector offers.

#include "dialogs/many_displays_dlg.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

namespace dz {

namespace {

struct ManyDisplaysPlace {
  QWidget& parent;
  UiServices& ui;
  const NationalStringList& catalog;
  const std::function<TickSource&(std::size_t)>& ticks;
  std::function<void(int)> chooseText;
};

void RunManyDisplays(const ManyDisplaysPlace& place, ManyDisplaysJob job, const TTdTexts& texts,
                     std::vector<ComPortEntry> ports) {
  ManyDisplaysDlg dialog{place.catalog, &place.parent, place.ticks};
  // One list of differences serves every row; it belongs to the dialog, the window the
  // user can reach while the dialog is open, and goes with it.
  DifferencesDialog* differences = nullptr;
  dialog.SetDifferencesOpener([&](QWidget& owner, const TextsContent& file,
                                  const TextsContent& display, const std::string& port) {
    if (differences == nullptr) {
      differences = new DifferencesDialog(place.catalog, &owner);
      QObject::connect(differences, &DifferencesDialog::TextChosen, &owner, place.chooseText);
    }
    TTdTexts fileTexts{place.ui, place.catalog};
    fileTexts.SetContent(file);
    TTdTexts displayTexts{place.ui, place.catalog};
    displayTexts.SetContent(display);
    differences->ShowDifferences(fileTexts, displayTexts, port);
  });
  dialog.Run(job, texts.Content(), std::move(ports));
}

} // namespace

void TDizAzuzForm::SetManyDisplaysTicks(std::function<TickSource&(std::size_t)> ticks) {
  m_manyDisplaysTicks = std::move(ticks);
}

// The dialog reads the texts once per start, into each port's own copy: the window's
// texts, their history and their unsaved state stay as they are.
void TDizAzuzForm::FileSaveToManyTextdisplaysExecute() {
  m_textPage->StoreBoxText(); // what the box still holds is part of what is written
  RefreshComPorts();
  RunManyDisplays({*this, m_ui, m_catalog, m_manyDisplaysTicks, {}}, ManyDisplaysJob::Write,
                  Texts(), m_ports);
}

void TDizAzuzForm::FileCompareWithManyTextdisplaysExecute() {
  m_textPage->StoreBoxText();
  RefreshComPorts();
  RunManyDisplays(
      {*this, m_ui, m_catalog, m_manyDisplaysTicks, [this](int text) { SelectText(text); }},
      ManyDisplaysJob::Compare, Texts(), m_ports);
}

} // namespace dz
