// The main window's controls: actions, menus, tool bar, the list and page area, the
// status bar.

#include "mainwindow/dizazuz_form.h"
#include "mainwindow/find_bar.h"
#include "mainwindow/product_adaptation.h"
#include "mainwindow/properties_page.h"
#include "mainwindow/selector_box.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_page.h"
#include "texts/td_texts.h"
#include "widgets/window_fonts.h"

#include <QAction>
#include <QApplication>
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

// The edit control's own command (cut, copy or paste) on whatever has the focus.
void RunOnFocusedEditControl(const char* method) {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) {
    return;
  }
  const QByteArray signature = QByteArray(method) + "()";
  if (focused->metaObject()->indexOfMethod(signature.constData()) >= 0) {
    QMetaObject::invokeMethod(focused, method);
  }
}

} // namespace

QAction* TDizAzuzForm::NewAction(const char* name, const char* caption, const char* icon,
                                 QKeySequence shortcut, void (TDizAzuzForm::*handler)()) {
  auto* action = new QAction(QString::fromLatin1(caption), findChild<QObject*>("ActionList1"));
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
  auto* list = new QObject(this);
  list->setObjectName(QStringLiteral("ActionList1"));
  // Built-in captions; the catalog's texts replace them when the interface texts apply.
  NewAction("FileNew1", "&New", "file_new", QKeySequence(Qt::CTRL | Qt::Key_N),
            &TDizAzuzForm::FileNew1Execute);
  NewAction("FileOpen1", "&Open...", "file_open", QKeySequence(Qt::CTRL | Qt::Key_O),
            &TDizAzuzForm::FileOpen1Execute);
  NewAction("FileSave1", "&Save", "file_save", QKeySequence(Qt::CTRL | Qt::Key_S),
            &TDizAzuzForm::FileSave1Execute);
  NewAction("FileSaveAs1", "Save &As...", nullptr, {}, &TDizAzuzForm::FileSaveAs1Execute);
  NewAction("FileExit1", "E&xit", nullptr, {}, &TDizAzuzForm::FileExit1Execute);
  NewAction("FileImport1", "&Import...", nullptr, {}, &TDizAzuzForm::FileImport1Execute);
  NewAction("FileExport1", "&Export...", nullptr, {}, &TDizAzuzForm::FileExport1Execute);
  NewAction("FilePrint1", "&Print...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_P),
            &TDizAzuzForm::FilePrint1Execute);
  NewAction("FilePrintPreview1", "Print Pre&view...", nullptr, {},
            &TDizAzuzForm::FilePrintPreview1Execute);
  NewAction("FileExportPdf1", "Export as P&DF...", nullptr, {},
            &TDizAzuzForm::FileExportPdf1Execute);
  NewAction("FilePrintEmptyTexts", "Print E&mpty Texts", nullptr, {}, nullptr)->setCheckable(true);
  NewAction("FileReadFromTextdisplay", "&Read from Textdisplay", "display_read",
            QKeySequence(Qt::CTRL | Qt::Key_R), &TDizAzuzForm::FileReadFromTextdisplayExecute);
  NewAction("FileSaveToTextdisplay", "Save &to Textdisplay", "display_write",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
            &TDizAzuzForm::FileSaveToTextdisplayExecute);
  NewAction("FileCompareWithTextdisplay", "&Compare with Textdisplay", "display_compare", {},
            &TDizAzuzForm::FileCompareWithTextdisplayExecute);
  NewAction("actDetectDisplayType", "&Detect Display", "display_detect", {},
            &TDizAzuzForm::actDetectDisplayTypeExecute);
  NewAction("HelpAbout1", "&About...", nullptr, {}, nullptr);
  NewAction("EditFind", "&Find...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_F),
            &TDizAzuzForm::EditFindExecute);
  NewAction("EditFindNext", "Find &Next", nullptr, QKeySequence(Qt::Key_F3),
            &TDizAzuzForm::EditFindNextExecute);
  NewAction("EditFindPrevious", "Find Pre&vious", nullptr, QKeySequence(Qt::SHIFT | Qt::Key_F3),
            &TDizAzuzForm::EditFindPreviousExecute);
  NewAction("EditReplace", "&Replace...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_H),
            &TDizAzuzForm::EditReplaceExecute);
  CreateHistory();
  CreateEditCommandItems();
}

void TDizAzuzForm::CreateEditCommandItems() {
  struct Names {
    const char* item;
    const char* edit;
    const char* browse;
    const char* caption;
    const char* icon;
    const char* method;
    QKeySequence::StandardKey key;
  };
  const Names names[] = {
      {"CutItem", "EditCut1", "BrowseCut", "Cu&t", "edit_cut", "cut", QKeySequence::Cut},
      {"CopyItem", "EditCopy1", "BrowseCopy", "&Copy", "edit_copy", "copy", QKeySequence::Copy},
      {"PasteItem", "EditPaste1", "BrowsePaste", "&Paste", "edit_paste", "paste",
       QKeySequence::Paste},
  };
  const std::array<void (TextPage::*)(), 3> boxCommands = {&TextPage::EditCut, &TextPage::EditCopy,
                                                           &TextPage::EditPaste};
  for (std::size_t i = 0; i < m_editCommands.size(); ++i) {
    const Names& n = names[i];
    EditCommand& command = m_editCommands[i];
    // Only the item is ever placed in a menu or on a button, so each of Ctrl+X, C and V
    // belongs to exactly one live action.
    command.item = NewAction(n.item, n.caption, n.icon, QKeySequence(n.key), nullptr);
    command.editAction = NewAction(n.edit, n.caption, nullptr, QKeySequence(n.key), nullptr);
    command.browseAction = NewAction(n.browse, n.caption, nullptr, QKeySequence(n.key), nullptr);
    // One icon for the three: each icon read from its file costs a parse at start.
    command.editAction->setIcon(command.item->icon());
    command.browseAction->setIcon(command.item->icon());
    const char* method = n.method;
    // The editing box converts what it cuts and pastes itself; any other edit control
    // gets its standard command.
    const auto boxCommand = boxCommands[i];
    connect(command.editAction, &QAction::triggered, this, [this, boxCommand, method] {
      if (QApplication::focusWidget() == &m_textPage->Memo1()) {
        (m_textPage->*boxCommand)();
      } else {
        RunOnFocusedEditControl(method);
      }
    });
    connect(command.item, &QAction::triggered, this, [&command] {
      if (command.bound != nullptr && command.bound->isEnabled()) {
        command.bound->trigger();
      }
    });
    connect(command.editAction, &QAction::changed, this, &TDizAzuzForm::RefreshEditCommandItems);
    connect(command.browseAction, &QAction::changed, this, &TDizAzuzForm::RefreshEditCommandItems);
  }
  BindEditCommands(false);
}

void TDizAzuzForm::BindEditCommands(bool toTextList) {
  for (EditCommand& command : m_editCommands) {
    command.bound = toTextList ? command.browseAction : command.editAction;
  }
  // Whole-text cut and copy work only while the list has the focus; paste also needs
  // text on the clipboard.
  if (m_textPage != nullptr) {
    m_editCommands[0].browseAction->setEnabled(toTextList);
    m_editCommands[1].browseAction->setEnabled(toTextList);
    m_editCommands[2].browseAction->setEnabled(toTextList && m_textPage->CanBrowsePaste());
  }
  RefreshEditCommandItems();
}

void TDizAzuzForm::RefreshEditCommandItems() {
  for (EditCommand& command : m_editCommands) {
    if (command.bound == nullptr) {
      continue;
    }
    command.item->setText(command.bound->text());
    command.item->setToolTip(command.bound->toolTip());
    command.item->setStatusTip(command.bound->statusTip());
    command.item->setEnabled(command.bound->isEnabled());
  }
}

void TDizAzuzForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const auto action = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  file->addAction(action("FileNew1"));
  file->addSeparator();
  file->addAction(action("FileOpen1"));
  m_reopenMenu = file->addMenu(QStringLiteral("&Reopen"));
  m_reopenMenu->setObjectName(QStringLiteral("Reopen1"));
  file->addAction(action("FileReadFromTextdisplay"));
  file->addSeparator();
  file->addAction(action("FileSave1"));
  file->addAction(action("FileSaveAs1"));
  file->addAction(action("FileSaveToTextdisplay"));
  file->addAction(action("FileCompareWithTextdisplay"));
  file->addSeparator();
  file->addAction(action("FileImport1"));
  file->addAction(action("FileExport1"));
  file->addSeparator();
  file->addAction(action("FilePrint1"));
  file->addAction(action("FilePrintPreview1"));
  file->addAction(action("FileExportPdf1"));
  file->addAction(action("FilePrintEmptyTexts"));
  file->addSeparator();
  file->addAction(action("FileExit1"));

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  edit->addAction(m_undoItem);
  edit->addAction(m_redoItem);
  edit->addSeparator();
  for (const EditCommand& command : m_editCommands) {
    edit->addAction(command.item);
  }
  edit->addSeparator();
  for (const char* name : {"EditFind", "EditFindNext", "EditFindPrevious", "EditReplace"}) {
    edit->addAction(action(name));
  }
  edit->addSeparator();
  QAction* options = edit->addAction(QStringLiteral("&Preferences..."));
  options->setObjectName(QStringLiteral("Options1"));

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  help->addAction(action("HelpAbout1"));
}

void TDizAzuzForm::CreateToolBar() {
  auto* toolBar = addToolBar(QStringLiteral("ToolBar1"));
  toolBar->setObjectName(QStringLiteral("ToolBar1"));
  toolBar->setMovable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const auto addButton = [this, toolBar](const char* actionName, const char* buttonName) {
    QAction* action = findChild<QAction*>(QLatin1String(actionName));
    toolBar->addAction(action);
    QWidget* button = toolBar->widgetForAction(action);
    button->setFixedSize(26, 24);
    if (buttonName != nullptr) {
      button->setObjectName(QLatin1String(buttonName));
    }
  };
  addButton("FileNew1", nullptr);
  addButton("FileOpen1", nullptr);
  addButton("FileSave1", nullptr);
  toolBar->addSeparator();
  addButton("FileReadFromTextdisplay", "ButtonReadFromTextDisplay");
  addButton("FileSaveToTextdisplay", "ButtonSaveToTextDisplay");
  addButton("FileCompareWithTextdisplay", "ButtonCompareWithTextDisplay");
  toolBar->addSeparator();
  addButton("CutItem", "ButtonCut");
  addButton("PasteItem", "ButtonPaste");
  addButton("CopyItem", "ButtonCopy");
  toolBar->addSeparator();
  m_cbProductType = new SelectorBox(toolBar);
  m_cbProductType->setObjectName(QStringLiteral("CBProductType"));
  m_cbProductType->setFixedWidth(128);
  m_cbProductType->setFocusPolicy(Qt::ClickFocus);
  toolBar->addWidget(m_cbProductType);
  addButton("actDetectDisplayType", "ButtonDetectDisplayType");
  toolBar->addSeparator();
  m_cbComPort = new SelectorBox(toolBar);
  m_cbComPort->setObjectName(QStringLiteral("CBComPort"));
  m_cbComPort->setMinimumWidth(104);
  m_cbComPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_cbComPort->setFocusPolicy(Qt::ClickFocus);
  toolBar->addWidget(m_cbComPort);
  connect(m_cbComPort, &QComboBox::activated, this, &TDizAzuzForm::CBComPortChange);
}

void TDizAzuzForm::CreateCentralArea() {
  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setObjectName(QStringLiteral("Splitter1"));
  m_splitter->setHandleWidth(3);
  m_splitter->setChildrenCollapsible(false);

  m_pageControl = new QTabWidget(m_splitter);
  m_pageControl->setObjectName(QStringLiteral("PageControl1"));
  m_textPage = new TextPage(*m_texts, m_ui, m_pageControl);
  m_tabText = m_textPage;
  m_tabText->setObjectName(QStringLiteral("TabText"));
  m_propertiesPage = new PropertiesPage(*m_texts, m_pageControl);
  m_tabProperties = m_propertiesPage;
  m_tabProperties->setObjectName(QStringLiteral("TabProperties"));
  m_pageControl->addTab(m_tabText, QStringLiteral("Text"));
  m_pageControl->addTab(m_tabProperties, QStringLiteral("Properties"));

  // The text list belongs to the text page but sits on the left in a panel of its own,
  // which the splitter resizes.
  auto* panel = new QWidget(m_splitter);
  panel->setObjectName(QStringLiteral("PanelBrowseGrid"));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(m_textPage->BrowseGrid());
  m_splitter->insertWidget(0, panel);
  m_splitter->setStretchFactor(0, 0);
  m_splitter->setStretchFactor(1, 1);
  setCentralWidget(m_splitter);
  // The find bar sits below the list and the pages, across the window.
  m_findBar = new FindBar(this);
  addToolBar(Qt::BottomToolBarArea, m_findBar);
  m_findBar->hide();
  connect(m_findBar, &FindBar::FindRequested, this, &TDizAzuzForm::FindInTexts);
  connect(m_findBar, &FindBar::ReplaceRequested, this, &TDizAzuzForm::ReplaceExecute);
  connect(m_findBar, &FindBar::ReplaceAllRequested, this, &TDizAzuzForm::ReplaceAllExecute);

  m_productAdaptation = new ProductAdaptation(*m_texts, m_ui, *m_cbProductType, *m_textPage,
                                              *m_propertiesPage, WriteProductSetting, this);
  connect(m_propertiesPage, &PropertiesPage::SetClockRequested, this,
          &TDizAzuzForm::ButtonSetClockClick);
  ConnectTextPage();
}

void TDizAzuzForm::ConnectTextPage() {
  connect(m_textPage, &TextPage::StatusPanelChanged, this, &TDizAzuzForm::SetStatusPanel);
  connect(m_textPage, &TextPage::TextPageRequested, this,
          [this] { m_pageControl->setCurrentWidget(m_tabText); });
  connect(m_textPage, &TextPage::ListFocusChanged, this, &TDizAzuzForm::BindEditCommands);
  m_textPage->SetChangeRecorder([this](ChangeKind kind, std::vector<TextChange> changes) {
    PushChange(kind, std::move(changes));
  });
  connect(m_textPage, &TextPage::BoxEditingChanged, this, &TDizAzuzForm::RefreshUndoItems);
  connect(&m_textPage->Memo1(), &QTextEdit::undoAvailable, this, &TDizAzuzForm::RefreshUndoItems);
  connect(&m_textPage->Memo1(), &QTextEdit::redoAvailable, this, &TDizAzuzForm::RefreshUndoItems);
  m_propertiesPage->SetSetupRecorder(
      [this](int position, char before, char after) { PushSetupChange(position, before, after); });
  connect(m_productAdaptation, &ProductAdaptation::ProductChangedByUser, this,
          &TDizAzuzForm::StartFreshHistory);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { m_editCommands[2].browseAction->setEnabled(m_textPage->CanBrowsePaste()); });
  const std::array<void (TextPage::*)(), 3> browse = {&TextPage::BrowseCut, &TextPage::BrowseCopy,
                                                      &TextPage::BrowsePaste};
  for (std::size_t i = 0; i < m_editCommands.size(); ++i) {
    connect(m_editCommands[i].browseAction, &QAction::triggered, m_textPage, browse[i]);
    m_editCommands[i].browseAction->setEnabled(false);
  }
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
