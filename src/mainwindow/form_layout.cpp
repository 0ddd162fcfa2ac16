// The main window's controls: the menus and the tool bar with the places the commands put
// their actions in, the window's own few actions, the list and page area, the status bar.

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
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

// The resource lives in a static library: without a reference from code the linker would
// drop it. Q_INIT_RESOURCE must be used outside any namespace.
static void InitToolbarResource() {
  // The argument is a bare token that must match the base name of the toolbar resource collection,
  // so renaming that collection means changing this line too.
  Q_INIT_RESOURCE(toolbar);
}

namespace dz {

namespace {

QIcon ToolbarIcon(const char* name) {
  // A local static runs its initialiser once, on the first icon asked for, so the resource is
  // registered before the path below is looked up and later calls skip the work.
  static const bool initialised = [] {
    InitToolbarResource();
    return true;
  }();
  (void)initialised;
  // The argument is the bare file name: "file_new" becomes ":/dizazuz/toolbar/file_new.svg".
  return QIcon(QStringLiteral(":/dizazuz/toolbar/%1.svg").arg(QLatin1String(name)));
}

} // namespace

QAction* TDizAzuzForm::AddAction(const ActionSpec& wanted, MenuPlace place) {
  auto* action = new QAction(QString::fromLatin1(wanted.caption), m_actions.list);
  action->setObjectName(QString::fromLatin1(wanted.name));
  if (wanted.icon != nullptr) {
    action->setIcon(ToolbarIcon(wanted.icon));
  }
  action->setShortcut(wanted.shortcut);
  if (place != MenuPlace::None) {
    const MenuEnd& end = m_menuEnds[static_cast<std::size_t>(place)];
    end.menu->insertAction(end.before, action);
  }
  return action;
}

void TDizAzuzForm::AddToolButton(QAction* action, ToolPlace place, const char* buttonName) {
  m_toolBar->insertAction(m_toolEnds[static_cast<std::size_t>(place)], action);
  QWidget* button = m_toolBar->widgetForAction(action);
  button->setFixedSize(26, 24);
  if (buttonName != nullptr) {
    button->setObjectName(QLatin1String(buttonName));
  }
}

// The menus hold only the places of the commands' actions: each place ends at a separator
// (or at its menu's end), before which its actions go as they are added.
void TDizAzuzForm::CreateMenus() {
  m_actions.list = new QObject(this);
  m_actions.list->setObjectName(QStringLiteral("ActionList1"));
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const auto menu = [bar](const char* name, const char* caption) {
    QMenu* added = bar->addMenu(QString::fromLatin1(caption));
    added->setObjectName(QString::fromLatin1(name));
    return added;
  };
  const auto places = [this](QMenu* into, std::initializer_list<std::pair<MenuPlace, bool>> list) {
    // Each place ends where the next begins; those marked end at a separator.
    std::vector<MenuPlace> open;
    for (const auto& [place, separated] : list) {
      open.push_back(place);
      if (separated) {
        QAction* separator = into->addSeparator();
        for (MenuPlace waiting : open) {
          m_menuEnds[static_cast<std::size_t>(waiting)] = {into, separator};
        }
        open.clear();
      }
    }
    for (MenuPlace waiting : open) {
      m_menuEnds[static_cast<std::size_t>(waiting)] = {into, nullptr};
    }
  };
  places(menu("File1", "&File"), {{MenuPlace::FileNew, true},
                                  {MenuPlace::FileOpen, true},
                                  {MenuPlace::FileSave, true},
                                  {MenuPlace::FileExchange, true},
                                  {MenuPlace::FilePrint, true},
                                  {MenuPlace::FileEnd, false}});
  places(menu("Edit1", "&Edit"), {{MenuPlace::EditHistory, true},
                                  {MenuPlace::EditClipboard, true},
                                  {MenuPlace::EditFind, true},
                                  {MenuPlace::EditEnd, false}});
  places(menu("Help1", "&Help"), {{MenuPlace::Help, false}});
  // The reopen list goes after Open, once the file commands have put it there.
  m_reopenMenu = new QMenu(QStringLiteral("&Reopen"), this);
  m_reopenMenu->setObjectName(QStringLiteral("Reopen1"));
  m_recentFiles = std::make_unique<RecentFilesMenu>(m_catalog, m_ui, *m_reopenMenu,
                                                    [this](const std::string& name) {
                                                      if (MayReplaceTexts()) {
                                                        m_files->OpenFile(name);
                                                      }
                                                    });
}

void TDizAzuzForm::CreateWindowActions() {
  // Built-in captions; the catalog's texts replace them when the interface texts apply.
  m_actions.FileExit1 = AddAction(
      {"FileExit1", "E&xit", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Q)}, MenuPlace::FileEnd);
  connect(m_actions.FileExit1, &QAction::triggered, this, &QWidget::close);
  m_actions.Options1 = AddAction({"Options1", "&Preferences..."}, MenuPlace::EditEnd);
  CreateHelpActions();
}

// The tool bar's places, in its order, each ending at a separator; the product selector
// opens the model place and the port selector ends the bar.
QToolBar* TDizAzuzForm::CreateToolBar() {
  m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
  m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
  m_toolBar->setMovable(false);
  m_toolBar->setIconSize(QSize(16, 16));
  m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (ToolPlace place :
       {ToolPlace::File, ToolPlace::Display, ToolPlace::Clipboard, ToolPlace::History}) {
    m_toolEnds[static_cast<std::size_t>(place)] = m_toolBar->addSeparator();
  }
  m_cbProductType = new SelectorBox(m_toolBar);
  m_cbProductType->setObjectName(QStringLiteral("CBProductType"));
  m_cbProductType->setFixedWidth(128);
  m_cbProductType->setFocusPolicy(Qt::StrongFocus);
  m_toolBar->addWidget(m_cbProductType);
  m_toolEnds[static_cast<std::size_t>(ToolPlace::Model)] = m_toolBar->addSeparator();
  return m_toolBar;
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
  m_productAdaptation = new ProductAdaptation(*m_document, m_ui, *m_cbProductType, *m_textPage,
                                              *m_propertiesPage, WriteProductSetting, this);
  ConnectTextPage();
}

void TDizAzuzForm::ConnectTextPage() {
  connect(m_textPage->Memo1().document(), &QTextDocument::modificationChanged, this,
          &TDizAzuzForm::ShowModified);
  connect(m_textPage, &TextPage::StatusPanelChanged, this, &TDizAzuzForm::SetStatusPanel);
  connect(m_textPage, &TextPage::TextPageRequested, this,
          [this] { m_pageControl->setCurrentWidget(m_textPage); });
}

// Fits the list panel to its columns. ApplyInterfaceTexts calls it before measuring the window,
// because new captions can change the width the columns need.
void TDizAzuzForm::SizeTextList() {
  const int width = m_textPage->SizeGridColumns();
  // Before the window is shown the layouts have not run: the sizes are set directly, so
  // that the window's own width can be computed from them.
  QWidget* grid = m_textPage->BrowseGrid();
  grid->resize(width, grid->height());
  // The parent is the panel in the splitter; it gets the same width as the grid because its layout
  // has no margins.
  grid->parentWidget()->resize(width, grid->parentWidget()->height());
  // The larger value wins, so pages not yet laid out still count with what they need. With a
  // current width of 100, a hint of 420 and a list of 200, the splitter is given 200 and 420. If
  // its own width differs from that sum, it shares out the difference by these proportions.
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
    // The first two panels are centred; those after them are read from the left.
    panel->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Only panel 2 has a stretch, so it takes the spare width and gives room to the notes that the
    // find commands write there. Permanent widgets also stay visible when the bar shows a
    // temporary message.
    bar->addPermanentWidget(panel, i == 2 ? 1 : 0);
    m_statusPanels[i] = panel;
  }
  m_statusPanels[1]->setMinimumWidth(60);
}

void TDizAzuzForm::ShowStatus(const QString& text) {
  SetStatusPanel(2, text);
}

// A panel number outside the array is ignored, negative ones included. The labels are created by
// CreateStatusBar, so a valid number may only be used after that has run.
void TDizAzuzForm::SetStatusPanel(int panel, const QString& text) {
  if (panel >= 0 && static_cast<std::size_t>(panel) < m_statusPanels.size()) {
    m_statusPanels[static_cast<std::size_t>(panel)]->setText(text);
  }
}

} // namespace dz
