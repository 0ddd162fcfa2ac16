#include "mainwindow/dizazuz_form.h"

#include "language/national_strings.h"
#include "mainwindow/text_page.h"
#include "mainwindow/window_place.h"
#include "texts/td_texts.h"
#include "widgets/window_fonts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QShowEvent>
#include <QToolBar>

#include <algorithm>

namespace dz {

TDizAzuzForm::TDizAzuzForm(NationalStringList& catalog, UiServices& ui, PortLister listPorts,
                           QWidget* parent)
    : QMainWindow(parent), m_catalog(catalog), m_ui(ui),
      m_document(std::make_unique<TextDocument>(ui, catalog)),
      m_shellWindows(
          std::make_unique<ShellWindows>(catalog, ui, m_preferences,
                                         ShellWindows::Hooks{[this] { m_comPorts->Refresh(); },
                                                             [this] { ApplyInterfaceTexts(); }})) {
  setObjectName(QStringLiteral("DizAzuzForm"));
  setFont(SansFont(13));
  resize(760, 550);
  CreateActions();
  CreateMenus();
  QToolBar* toolBar = CreateToolBar();
  // The port selector ends the tool bar.
  m_comPorts = std::make_unique<ComPortSelector>(catalog, ui, std::move(listPorts), *toolBar);
  toolBar->addWidget(&m_comPorts->Box());
  CreateCentralArea();
  CreateStatusBar();
  CreateDisplayCommands();
  m_recoveries = std::make_unique<RecoveryFiles>(
      *m_document, catalog, ui,
      RecoveryFiles::Hooks{[this] { m_textPage->StoreBoxText(); },
                           [this] { return QuerySaveChanges(); },
                           [this](const TTdTexts& texts, const std::string& fileName,
                                  const std::optional<FileIdentity>& seen) {
                             m_files->Take(texts, fileName, true);
                             m_diskChanges->RememberAsSeen(seen);
                             ShowFirstText();
                           },
                           [this] { return m_diskChanges->Seen(); }});
  m_diskChanges = std::make_unique<DiskChanges>(
      *m_document, ui, catalog,
      [this](const TTdTexts& texts, const std::string& fileName) {
        m_files->Take(texts, fileName, false);
        ShowFirstText();
      },
      [this] { FileSaveAs1Execute(); });
  const auto storePendingEdit = [this] { m_textPage->StoreBoxText(); };
  m_files = std::make_unique<FileCommands>(*m_document, *m_diskChanges, *m_recentFiles, catalog, ui,
                                           storePendingEdit);
  m_exchange = std::make_unique<ExchangeCommands>(
      *m_document, catalog, ui, *this, *m_actions.file.FilePrintEmptyTexts,
      ExchangeCommands::Hooks{storePendingEdit, [this] { return QuerySaveChanges(); },
                              [this](const TTdTexts& texts) { m_files->Take(texts, "", true); }});
}

TDizAzuzForm::~TDizAzuzForm() {
  // The document goes before the pages and actions (children go last): nothing it tells
  // may reach back into them.
  disconnect(m_document.get(), nullptr, this, nullptr);
}

void TDizAzuzForm::SetButtonCaptionSink(std::function<void(DialogButton, std::string_view)> sink) {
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
  if (!QuerySaveChanges()) {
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
