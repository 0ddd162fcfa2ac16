#include "mainwindow/dizazuz_form.h"

#include "language/national_strings.h"
#include "mainwindow/display_commands.h"
#include "mainwindow/edit_items.h"
#include "mainwindow/exchange_commands.h"
#include "mainwindow/find_commands.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_page.h"
#include "mainwindow/window_place.h"
#include "texts/td_texts.h"
#include "widgets/window_fonts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>

#include <algorithm>

namespace dz {

TDizAzuzForm::TDizAzuzForm(NationalStringList& catalog, UiServices& ui, PortLister listPorts,
                           QWidget* parent)
    : QMainWindow(parent), m_catalog(catalog), m_ui(ui),
      m_document(std::make_unique<TextDocument>(ui, catalog)),
      m_shellWindows(std::make_unique<ShellWindows>(catalog, ui, m_preferences)) {
  setObjectName(QStringLiteral("DizAzuzForm"));
  setFont(SansFont(13));
  resize(760, 550);
  CreateMenus();
  FollowDocument();
  CreateWindowActions();
  QToolBar* toolBar = CreateToolBar();
  // The port selector ends the tool bar.
  m_comPorts = std::make_unique<ComPortSelector>(catalog, ui, std::move(listPorts), *toolBar);
  toolBar->addWidget(&m_comPorts->Box());
  CreateCentralArea();
  CreateStatusBar();
  CreateCommands();
  connect(m_shellWindows.get(), &ShellWindows::NetworkPortsChanged, m_comPorts.get(),
          &ComPortSelector::Refresh);
  connect(m_shellWindows.get(), &ShellWindows::PreferencesChosen, this,
          &TDizAzuzForm::ApplyInterfaceTexts);
}

// Each command makes its actions in its place as it is made: within a menu place they
// stand in this order.
void TDizAzuzForm::CreateCommands() {
  CommandWindow& window = *this;
  m_find = std::make_unique<FindCommands>(m_catalog, m_ui, *m_document, *m_textPage, window);
  m_editItems = std::make_unique<EditItems>(m_catalog, *m_document, *m_textPage, window);
  connect(m_editItems.get(), &EditItems::StepTaken, this, &TDizAzuzForm::ShowStep);
  m_recoveries = std::make_unique<RecoveryFiles>(*m_document, m_catalog, m_ui, window);
  // Typing, not a text shown anew in the box, is a change the keeper waits to keep.
  connect(&m_textPage->Memo1(), &QTextEdit::textChanged, &m_recoveries->Keeper(), [this] {
    if (m_textPage->HoldsOpenEdit()) {
      m_recoveries->Keeper().OpenEditChanged();
    }
  });
  m_diskChanges = std::make_unique<DiskChanges>(*m_document, m_ui, m_catalog, window);
  m_recoveries->FollowDiskChanges(*m_diskChanges);
  m_files = std::make_unique<FileCommands>(window, *m_document, *m_diskChanges, *m_recentFiles,
                                           m_catalog, m_ui);
  connect(m_diskChanges.get(), &DiskChanges::SaveAsChosen, m_files.get(), &FileCommands::SaveAs);
  const MenuEnd& open = m_menuEnds[static_cast<std::size_t>(MenuPlace::FileOpen)];
  open.menu->insertMenu(open.before, m_reopenMenu);
  m_displayCommands = new DisplayCommands(
      DisplayCommandsPlace{window, *m_document, *m_textPage, m_ui, m_catalog, *m_cbProductType,
                           m_preferences.transferRecordFile, *m_diskChanges,
                           m_preferences.traceFile, m_preferences.backupFolder});
  connect(m_propertiesPage, &PropertiesPage::SetClockRequested, m_displayCommands,
          &DisplayCommands::ShowClock);
  m_exchange = std::make_unique<ExchangeCommands>(window, *m_document, m_catalog, m_ui);
}

bool TDizAzuzForm::TextsUnsaved() const {
  return m_document->Unsaved() || m_textPage->HoldsOpenEdit();
}

const TTdTexts& TDizAzuzForm::StoredTexts() {
  m_textPage->StoreBoxText();
  return m_document->Texts();
}

bool TDizAzuzForm::MayReplaceTexts() {
  return m_files->QuerySaveChanges();
}

void TDizAzuzForm::TakeTexts(const TTdTexts& texts, const std::string& file, bool unsaved) {
  m_document->Replace(texts, file, unsaved);
  m_diskChanges->Remember();
  if (!file.empty()) {
    m_recentFiles->Add(file);
  }
}

TDizAzuzForm::~TDizAzuzForm() {
  // The document goes before the pages and actions (children go last): nothing it tells
  // may reach back into them.
  disconnect(m_document.get(), nullptr, this, nullptr);
  // The box goes with the pages, after the document: its last word must not reach the
  // caption.
  disconnect(m_textPage->Memo1().document(), nullptr, this, nullptr);
}

void TDizAzuzForm::SetButtonCaptionSink(ButtonCaptionSink sink) {
  m_buttonCaptionSink = std::move(sink);
}

void TDizAzuzForm::showEvent(QShowEvent* event) {
  // The width computed from the texts leaves out what the layouts only know once shown:
  // the window never starts narrower than its tool bar and pages need.
  if (!m_shownOnce) {
    m_shownOnce = true;
    resize(std::max(width(), sizeHint().width()), height());
    RestoreWindowPlace(*this, *m_splitter, *m_pageControl);
  }
  QMainWindow::showEvent(event);
}

// Both the Exit command and the window's close box end here.
void TDizAzuzForm::closeEvent(QCloseEvent* event) {
  if (!MayReplaceTexts()) {
    event->ignore();
    return;
  }
  if (m_shownOnce) {
    StoreWindowPlace(*this, *m_splitter);
  }
  FormClose();
  event->accept();
}

void TDizAzuzForm::FormClose() {
  // Closing was agreed to: the texts were saved, or the user chose to drop them.
  m_recoveries->Keeper().Forget();
  // The collection lives as long as the window: the pages may still paint from it while
  // the toolkit takes the window down.
  m_catalog.Dispose();
}

} // namespace dz
