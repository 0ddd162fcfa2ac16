// The main window's controls: actions, menus, tool bar, the list and page area, the
// status bar.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/product_adaptation.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/selector_box.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"
#include "widgets/window_fonts.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

// The resource lives in a static library: without a reference from code the linker would
// drop it. Q_INIT_RESOURCE must be used outside any namespace.
static void InitToolbarResource() {
  Q_INIT_RESOURCE(toolbar);
}

namespace dz {

namespace {

QIcon ToolbarIcon(const char* name) {
  static const bool initialised = [] {
    InitToolbarResource();
    return true;
  }();
  (void)initialised;
  return QIcon(QStringLiteral(":/dizazuz/toolbar/%1.svg").arg(QLatin1String(name)));
}

} // namespace

QAction* TDizAzuzForm::NewAction(const char* name, const char* caption, const char* icon,
                                 QKeySequence shortcut, void (TDizAzuzForm::*handler)()) {
  auto* action = new QAction(QString::fromLatin1(caption), m_actions.list);
  action->setObjectName(QString::fromLatin1(name));
  if (icon != nullptr) {
    action->setIcon(ToolbarIcon(icon));
  }
  action->setShortcut(shortcut);
  if (handler != nullptr) {
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  }
  return action;
}

void TDizAzuzForm::CreateActions() {
  m_actions.list = new QObject(this);
  m_actions.list->setObjectName(QStringLiteral("ActionList1"));
  FileMenuActions& file = m_actions.file;
  EditMenuActions& edit = m_actions.edit;
  // Built-in captions; the catalog's texts replace them when the interface texts apply.
  file.FileNew1 = NewAction("FileNew1", "&New", "file_new", QKeySequence(Qt::CTRL | Qt::Key_N),
                            &TDizAzuzForm::FileNew1Execute);
  file.FileOpen1 = NewAction("FileOpen1", "&Open...", "file_open",
                             QKeySequence(Qt::CTRL | Qt::Key_O), &TDizAzuzForm::FileOpen1Execute);
  file.FileSave1 = NewAction("FileSave1", "&Save", "file_save", QKeySequence(Qt::CTRL | Qt::Key_S),
                             &TDizAzuzForm::FileSave1Execute);
  file.FileSaveAs1 =
      NewAction("FileSaveAs1", "Save &As...", nullptr, {}, &TDizAzuzForm::FileSaveAs1Execute);
  file.FileExit1 = NewAction("FileExit1", "E&xit", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Q),
                             &TDizAzuzForm::FileExit1Execute);
  file.FileImport1 =
      NewAction("FileImport1", "&Import...", nullptr, {}, &TDizAzuzForm::FileImport1Execute);
  file.FileExport1 =
      NewAction("FileExport1", "&Export...", nullptr, {}, &TDizAzuzForm::FileExport1Execute);
  file.FilePrint1 = NewAction("FilePrint1", "&Print...", nullptr,
                              QKeySequence(Qt::CTRL | Qt::Key_P), &TDizAzuzForm::FilePrint1Execute);
  file.FilePrintPreview1 = NewAction("FilePrintPreview1", "Print Pre&view...", nullptr, {},
                                     &TDizAzuzForm::FilePrintPreview1Execute);
  file.FileExportPdf1 = NewAction("FileExportPdf1", "Export as P&DF...", nullptr, {},
                                  &TDizAzuzForm::FileExportPdf1Execute);
  file.FilePrintEmptyTexts =
      NewAction("FilePrintEmptyTexts", "Print E&mpty Texts", nullptr, {}, nullptr);
  file.FilePrintEmptyTexts->setCheckable(true);
  file.FileReadFromTextdisplay =
      NewAction("FileReadFromTextdisplay", "&Read from Textdisplay", "display_read",
                QKeySequence(Qt::CTRL | Qt::Key_R), &TDizAzuzForm::FileReadFromTextdisplayExecute);
  file.FileSaveToTextdisplay = NewAction(
      "FileSaveToTextdisplay", "Save &to Textdisplay", "display_write",
      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), &TDizAzuzForm::FileSaveToTextdisplayExecute);
  file.FileCompareWithTextdisplay =
      NewAction("FileCompareWithTextdisplay", "&Compare with Textdisplay", "display_compare",
                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
                &TDizAzuzForm::FileCompareWithTextdisplayExecute);
  file.FileSaveToManyTextdisplays =
      NewAction("FileSaveToManyTextdisplays", "Save to Se&veral Textdisplays...", nullptr, {},
                &TDizAzuzForm::FileSaveToManyTextdisplaysExecute);
  file.FileCompareWithManyTextdisplays =
      NewAction("FileCompareWithManyTextdisplays", "Compare with Several Te&xtdisplays...", nullptr,
                {}, &TDizAzuzForm::FileCompareWithManyTextdisplaysExecute);
  // The display commands share Ctrl+Alt with Save to Textdisplay; Ctrl+Alt+D and Ctrl+Alt+T
  // belong to many desktops (show the desktop, open a terminal), so Detect is I (identify)
  // and the clock K.
  m_actions.actDetectDisplayType = NewAction(
      "actDetectDisplayType", "&Detect Display", "display_detect",
      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), &TDizAzuzForm::actDetectDisplayTypeExecute);
  m_actions.DisplaySetClock1 = NewAction("DisplaySetClock1", "Set Realtime &Clock...", nullptr,
                                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K), nullptr);
  // A model without a clock is said by the command itself, so the menu item and its
  // shortcut never do nothing in silence.
  connect(m_actions.DisplaySetClock1, &QAction::triggered, this,
          &TDizAzuzForm::ButtonSetClockClick);
  m_actions.help.HelpUserGuide1 =
      NewAction("HelpUserGuide1", "&User Guide", nullptr, QKeySequence(Qt::Key_F1),
                &TDizAzuzForm::HelpUserGuide1Execute);
  m_actions.help.HelpKeyboardShortcuts1 =
      NewAction("HelpKeyboardShortcuts1", "&Keyboard Shortcuts", nullptr, {},
                &TDizAzuzForm::HelpKeyboardShortcuts1Execute);
  m_actions.help.HelpCheckConnection1 =
      NewAction("HelpCheckConnection1", "Check &Connection...", nullptr, {}, nullptr);
  m_actions.help.HelpAbout1 = NewAction("HelpAbout1", "&About...", nullptr, {}, nullptr);
  // The find commands connect these once the find bar exists.
  edit.EditFind =
      NewAction("EditFind", "&Find...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_F), nullptr);
  edit.EditFindNext =
      NewAction("EditFindNext", "Find &Next", nullptr, QKeySequence(Qt::Key_F3), nullptr);
  edit.EditFindPrevious = NewAction("EditFindPrevious", "Find Pre&vious", nullptr,
                                    QKeySequence(Qt::SHIFT | Qt::Key_F3), nullptr);
  edit.EditReplace =
      NewAction("EditReplace", "&Replace...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_H), nullptr);
  edit.EditGoToText =
      NewAction("EditGoToText", "&Go to Text Number...", nullptr,
                QKeySequence(Qt::CTRL | Qt::Key_G), &TDizAzuzForm::EditGoToTextExecute);
  FollowDocument();
}

void TDizAzuzForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const FileMenuActions& actions = m_actions.file;

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  file->addAction(actions.FileNew1);
  file->addSeparator();
  file->addAction(actions.FileOpen1);
  QMenu* reopen = file->addMenu(QStringLiteral("&Reopen"));
  reopen->setObjectName(QStringLiteral("Reopen1"));
  m_recentFiles =
      std::make_unique<RecentFilesMenu>(m_catalog, m_ui, *reopen, [this](const std::string& name) {
        if (QuerySaveChanges()) {
          OpenFile(name);
        }
      });
  file->addAction(actions.FileReadFromTextdisplay);
  file->addSeparator();
  file->addAction(actions.FileSave1);
  file->addAction(actions.FileSaveAs1);
  file->addAction(actions.FileSaveToTextdisplay);
  file->addAction(actions.FileCompareWithTextdisplay);
  file->addAction(actions.FileSaveToManyTextdisplays);
  file->addAction(actions.FileCompareWithManyTextdisplays);
  file->addAction(m_actions.actDetectDisplayType);
  file->addAction(m_actions.DisplaySetClock1);
  file->addSeparator();
  file->addAction(actions.FileImport1);
  file->addAction(actions.FileExport1);
  file->addSeparator();
  file->addAction(actions.FilePrint1);
  file->addAction(actions.FilePrintPreview1);
  file->addAction(actions.FileExportPdf1);
  file->addAction(actions.FilePrintEmptyTexts);
  file->addSeparator();
  file->addAction(actions.FileExit1);

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  edit->addAction(m_editItems->UndoItem());
  edit->addAction(m_editItems->RedoItem());
  edit->addSeparator();
  for (std::size_t item : {EditItems::kCut, EditItems::kCopy, EditItems::kPaste}) {
    edit->addAction(m_editItems->Item(item));
  }
  edit->addSeparator();
  EditMenuActions& editActions = m_actions.edit;
  for (QAction* action :
       {editActions.EditFind, editActions.EditFindNext, editActions.EditFindPrevious,
        editActions.EditReplace, editActions.EditGoToText}) {
    edit->addAction(action);
  }
  edit->addSeparator();
  editActions.Options1 = edit->addAction(QStringLiteral("&Preferences..."));
  editActions.Options1->setObjectName(QStringLiteral("Options1"));

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  help->addAction(m_actions.help.HelpUserGuide1);
  help->addAction(m_actions.help.HelpKeyboardShortcuts1);
  help->addAction(m_actions.help.HelpCheckConnection1);
  help->addAction(m_actions.help.HelpAbout1);
}

QToolBar* TDizAzuzForm::CreateToolBar() {
  auto* toolBar = addToolBar(QStringLiteral("ToolBar1"));
  toolBar->setObjectName(QStringLiteral("ToolBar1"));
  toolBar->setMovable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const auto addButton = [toolBar](QAction* action, const char* buttonName) {
    toolBar->addAction(action);
    QWidget* button = toolBar->widgetForAction(action);
    button->setFixedSize(26, 24);
    if (buttonName != nullptr) {
      button->setObjectName(QLatin1String(buttonName));
    }
  };
  const FileMenuActions& file = m_actions.file;
  addButton(file.FileNew1, nullptr);
  addButton(file.FileOpen1, nullptr);
  addButton(file.FileSave1, nullptr);
  toolBar->addSeparator();
  addButton(file.FileReadFromTextdisplay, "ButtonReadFromTextDisplay");
  addButton(file.FileSaveToTextdisplay, "ButtonSaveToTextDisplay");
  addButton(file.FileCompareWithTextdisplay, "ButtonCompareWithTextDisplay");
  toolBar->addSeparator();
  addButton(m_editItems->Item(EditItems::kCut), "ButtonCut");
  addButton(m_editItems->Item(EditItems::kPaste), "ButtonPaste");
  addButton(m_editItems->Item(EditItems::kCopy), "ButtonCopy");
  toolBar->addSeparator();
  addButton(m_editItems->UndoItem(), "ButtonUndo");
  addButton(m_editItems->RedoItem(), "ButtonRedo");
  toolBar->addSeparator();
  m_cbProductType = new SelectorBox(toolBar);
  m_cbProductType->setObjectName(QStringLiteral("CBProductType"));
  m_cbProductType->setFixedWidth(128);
  m_cbProductType->setFocusPolicy(Qt::StrongFocus);
  toolBar->addWidget(m_cbProductType);
  addButton(m_actions.actDetectDisplayType, "ButtonDetectDisplayType");
  toolBar->addSeparator();
  return toolBar;
}

void TDizAzuzForm::CreateCentralArea() {
  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setObjectName(QStringLiteral("Splitter1"));
  m_splitter->setHandleWidth(3);
  m_splitter->setChildrenCollapsible(false);

  m_pageControl = new QTabWidget(m_splitter);
  m_pageControl->setObjectName(QStringLiteral("PageControl1"));
  m_textPage = new TextPage(*m_document, m_ui, m_pageControl);
  m_textPage->setObjectName(QStringLiteral("TabText"));
  m_propertiesPage = new PropertiesPage(*m_document, m_pageControl);
  m_propertiesPage->setObjectName(QStringLiteral("TabProperties"));
  m_pageControl->addTab(m_textPage, QStringLiteral("Text"));
  m_pageControl->addTab(m_propertiesPage, QStringLiteral("Properties"));

  // The text list belongs to the text page but sits on the left in a panel of its own,
  // which the splitter resizes.
  auto* panel = new QWidget(m_splitter);
  panel->setObjectName(QStringLiteral("PanelBrowseGrid"));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(m_textPage->BrowseGrid());
  m_splitter->insertWidget(0, panel);
  // A growing window gives the list and the pages their shares of the room; each keeps
  // at least what it was sized for.
  m_splitter->setStretchFactor(0, 1);
  m_splitter->setStretchFactor(1, 1);
  setCentralWidget(m_splitter);
  // The find bar sits below the list and the pages, across the window.
  m_find = std::make_unique<FindCommands>(m_catalog, m_ui, *m_document, *m_textPage, *this,
                                          [this](const QString& note) { SetStatusPanel(2, note); });
  m_find->ConnectActions(m_actions.edit);

  m_productAdaptation = new ProductAdaptation(*m_document, m_ui, *m_cbProductType, *m_textPage,
                                              *m_propertiesPage, WriteProductSetting, this);
  connect(m_propertiesPage, &PropertiesPage::SetClockRequested, this,
          &TDizAzuzForm::ButtonSetClockClick);
  ConnectTextPage();
}

void TDizAzuzForm::ConnectTextPage() {
  connect(m_textPage, &TextPage::StatusPanelChanged, this, &TDizAzuzForm::SetStatusPanel);
  connect(m_textPage, &TextPage::TextPageRequested, this,
          [this] { m_pageControl->setCurrentWidget(m_textPage); });
  m_editItems->ConnectTextPage(*m_textPage);
}

void TDizAzuzForm::SizeTextList() {
  const int width = m_textPage->SizeGridColumns();
  // Before the window is shown the layouts have not run: the sizes are set directly, so
  // that the window's own width can be computed from them.
  QWidget* grid = m_textPage->BrowseGrid();
  grid->resize(width, grid->height());
  grid->parentWidget()->resize(width, grid->parentWidget()->height());
  const int rest = std::max(m_pageControl->width(), m_pageControl->sizeHint().width());
  m_splitter->setSizes({width, rest});
}

void TDizAzuzForm::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(true);
  for (std::size_t i = 0; i < m_statusPanels.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    bar->addPermanentWidget(panel, i == 2 ? 1 : 0);
    m_statusPanels[i] = panel;
  }
  m_statusPanels[1]->setMinimumWidth(60);
}

void TDizAzuzForm::SetStatusPanel(int panel, const QString& text) {
  if (panel >= 0 && static_cast<std::size_t>(panel) < m_statusPanels.size()) {
    m_statusPanels[static_cast<std::size_t>(panel)]->setText(text);
  }
}

} // namespace dz
