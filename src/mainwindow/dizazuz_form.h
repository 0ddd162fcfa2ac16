#pragma once

// The main window: the one document window of the editor. Its document
// (document/text_document.h) owns the text collection, its file and its history for the
// whole run and alone changes them; the pages read the texts and change them through the
// document, and every view follows the document's signals.
//
// Its concerns live in classes of their own, each owned through one member. The commands
// (file_commands.h, exchange_commands.h, find_commands.h, display_commands.h,
// edit_items.h) see the window only through CommandWindow (command_window.h): through it
// they read and replace the texts, and make, place and connect their own actions. The
// window itself keeps the menus' and tool bar's order, the pages, the status bar, the
// port selector (com_port_selector.h), the reopen list (recent_files_menu.h), changes of
// the file on disk (disk_changes.h), recovery files (recovery_files.h), the About box and
// preferences (shell_windows.h) and the Help windows (help_windows.h). Its own methods are
// split over dizazuz_form.cpp (construction, close, the window's side of CommandWindow),
// form_layout.cpp (menus, tool bar, pages, status bar, its own few actions),
// form_startup.cpp (the start-up sequence and the settings), form_display_commands.cpp (the
// port chosen), form_product.cpp (following the collection's display model),
// form_history.cpp (following the document: caption, undo and redo),
// form_interface_texts.cpp (the texts in the catalog's language), form_help_commands.cpp
// and form_shell_windows.cpp.

#include "document/text_document.h"
#include "document/undo_commands.h"
#include "mainwindow/com_port_selector.h"
#include "mainwindow/command_window.h"
#include "mainwindow/disk_changes.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/form_actions.h"
#include "mainwindow/recent_files_menu.h"
#include "mainwindow/recovery_files.h"
#include "mainwindow/shell_windows.h"
#include "mainwindow/window_on_demand.h"
#include "platform/ui_services.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QUndoStack;

namespace dz {

class DisplayCommands;
class EditItems;
class ExchangeCommands;
class FindCommands;
class NationalStringList;
class ProductAdaptation;
class PropertiesPage;
class TAboutBox;
class TextPage;
class TickSource;
class TOptionsForm;
class TTdTexts;

class TDizAzuzForm : public QMainWindow, private CommandWindow {
  Q_OBJECT

public:
  // The ports the COM port selector offers; the default lists the machine's.
  using PortLister = ComPortSelector::PortLister;

  // Makes the window and its controls; the start-up sequence is FormCreate, which opens
  // `catalog` in the chosen language. `catalog` and `ui` must outlive the window.
  TDizAzuzForm(NationalStringList& catalog, UiServices& ui, PortLister listPorts = {},
               QWidget* parent = nullptr);
  ~TDizAzuzForm() override;

  // The start-up sequence. `arguments` are the command line's arguments after the program
  // name. False when the message catalog could not be opened: its message has been shown
  // and the program ends with exit code 1.
  bool FormCreate(std::span<const std::string> arguments);

  // The commands that talk to the display (display_commands.h), which take their dialogs.
  DisplayCommands& Displays() { return *m_displayCommands; }
  // New, Open, Save and Save As (file_commands.h); OpenFile loads a named file.
  FileCommands& Files() { return *m_files; }
  // The COM port selector; start-up has it watch /dev and /dev/serial/by-id.
  ComPortSelector& ComPorts() { return *m_comPorts; }
  // The About box and the preferences dialog, created after this window or, through the
  // makers, when first opened; the Help and Preferences commands open them.
  void SetShellWindows(TAboutBox* aboutBox, TOptionsForm* optionsForm);
  void SetShellWindows(WindowOnDemand<TAboutBox>::Maker aboutBox,
                       WindowOnDemand<TOptionsForm>::Maker optionsForm);
  // Where the message boxes' button captions go when the interface texts are applied.
  using ButtonCaptionSink = std::function<void(DialogButton, std::string_view)>;
  void SetButtonCaptionSink(ButtonCaptionSink sink);

  void UpdateCaption();
  // Brings selector, list, enabled controls and properties page into line with Texts.
  void AdaptToProduct();
  void ApplyInterfaceTexts();
  // Shows text `textIndex` in the list and the box, as a click on its row would.
  void SelectText(int textIndex) override;

  const TTdTexts& Texts() const { return m_document->Texts(); }
  TextDocument& Document() { return *m_document; }
  RecoveryKeeper& Recoveries() { return m_recoveries->Keeper(); }
  const std::string& CurrentFileName() const { return m_document->FileName(); }
  int ComPortIndex() const { return m_comPorts->Index(); }
  const std::string& Language() const { return m_preferences.language; }
  bool AutoLoadLastUsedFile() const { return m_preferences.autoLoadLastUsedFile; }
  const std::filesystem::path& IniFileName() const { return m_recentFiles->IniFileName(); }
  const RecentFileList& RecentFiles() const { return m_recentFiles->Files(); }
  TextPage& GetTextPage() { return *m_textPage; }
  PropertiesPage& GetPropertiesPage() { return *m_propertiesPage; }
  const QUndoStack& History() const { return m_document->History().Steps(); }

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  // The window's side of CommandWindow (command_window.h).
  [[nodiscard]] bool TextsUnsaved() const override;
  const TTdTexts& StoredTexts() override;
  QMainWindow& Window() override { return *this; }
  bool MayReplaceTexts() override;
  void TakeTexts(const TTdTexts& texts, const std::string& file, bool unsaved) override;
  std::optional<DisplayPort> ChosenPort() override;
  std::vector<ComPortEntry> ListedPorts() override;
  void ShowStatus(const QString& text) override;
  QAction* AddAction(const ActionSpec& wanted, MenuPlace place) override;
  void AddToolButton(QAction* action, ToolPlace place, const char* buttonName) override;

  void CreateMenus();
  QToolBar* CreateToolBar();
  void CreateCentralArea();
  void CreateStatusBar();
  void CreateCommands();
  void CreateWindowActions();
  void CreateHelpActions();
  void ConnectTextPage();
  // Sizes the list's columns after their header texts, and its panel to fit them.
  void SizeTextList();

  void ReadSettings();
  void StartWithProduct(std::uint8_t productIndex);
  void AddDefaultTexts();
  void LoadInitialContent(std::span<const std::string> arguments);
  void FormClose();

  void ShowFirstText();
  void SetStatusPanel(int panel, const QString& text);
  // Following the document (form_history.cpp).
  void FollowDocument();
  // Shows the user where an undo or redo changed the texts.
  void ShowStep(const std::optional<StepPlace>& place);
  void FollowCollection();
  // The caption's modified mark: the texts are unsaved, in the document or in the box.
  void ShowModified();

  NationalStringList& m_catalog;
  UiServices& m_ui;
  ButtonCaptionSink m_buttonCaptionSink;

  // The window's state.
  std::unique_ptr<TextDocument> m_document;
  // After the document, which they watch, so that they go first.
  std::unique_ptr<RecoveryFiles> m_recoveries;
  std::unique_ptr<DiskChanges> m_diskChanges;
  WindowPreferences m_preferences;
  std::unique_ptr<ShellWindows> m_shellWindows;
  bool m_shownOnce = false;

  void ConnectShellCommands();

  DisplayCommands* m_displayCommands = nullptr;

  // Controls.
  FormActions m_actions;
  // Where each menu place ends: the separator after it, or nothing at the menu's end.
  struct MenuEnd {
    QMenu* menu = nullptr;
    QAction* before = nullptr;
  };
  std::array<MenuEnd, static_cast<std::size_t>(MenuPlace::Help) + 1> m_menuEnds{};
  QMenu* m_reopenMenu = nullptr;
  QToolBar* m_toolBar = nullptr;
  std::array<QAction*, static_cast<std::size_t>(ToolPlace::Model) + 1> m_toolEnds{};
  QComboBox* m_cbProductType = nullptr;
  std::unique_ptr<ComPortSelector> m_comPorts;
  QSplitter* m_splitter = nullptr;
  QTabWidget* m_pageControl = nullptr;
  TextPage* m_textPage = nullptr;
  PropertiesPage* m_propertiesPage = nullptr;
  ProductAdaptation* m_productAdaptation = nullptr;
  std::array<QLabel*, 3> m_statusPanels{};
  std::unique_ptr<RecentFilesMenu> m_recentFiles;
  std::unique_ptr<FindCommands> m_find;
  std::unique_ptr<EditItems> m_editItems;
  // Last, as they use the disk changes and the reopen list.
  std::unique_ptr<FileCommands> m_files;
  std::unique_ptr<ExchangeCommands> m_exchange;
};

} // namespace dz
