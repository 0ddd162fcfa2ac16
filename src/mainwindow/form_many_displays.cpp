// Writing the texts to several displays at once, and comparing them with several displays,
// through one window that lists every port the COM port selector offers.

#include "dialogs/many_displays_dlg.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"

namespace dz {

namespace {

void RunManyDisplays(QWidget& parent, const NationalStringList& catalog,
                     const std::function<TickSource&(std::size_t)>& ticks, ManyDisplaysJob job,
                     const TTdTexts& texts, std::vector<ComPortEntry> ports) {
  ManyDisplaysDlg dialog{catalog, &parent, ticks};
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
  RunManyDisplays(*this, m_catalog, m_manyDisplaysTicks, ManyDisplaysJob::Write, Texts(),
                  m_comPorts->Ports());
}

void TDizAzuzForm::FileCompareWithManyTextdisplaysExecute() {
  m_textPage->StoreBoxText();
  RefreshComPorts();
  RunManyDisplays(*this, m_catalog, m_manyDisplaysTicks, ManyDisplaysJob::Compare, Texts(),
                  m_comPorts->Ports());
}

} // namespace dz
