#pragma once

// What the window's commands see of the main window: the texts as the user has them, the
// port chosen, a few ways to show the user something, and the places where a command puts
// its actions. The file, exchange, find, display and edit commands each make, place and
// connect their own actions against it; the window itself knows none of their handlers.

#include "comm/display_port.h"
#include "comm/port_names.h"

#include <QKeySequence>

#include <optional>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QString;

namespace dz {

class TTdTexts;

// The texts as the user has them: the document's, and an edit still open in the box, which
// counts as theirs before it is stored.
class OpenTexts {
public:
  // Whether anything would be lost by dropping the texts: unsaved changes of the document
  // or typing still in the box. The one rule for every question about unsaved texts.
  [[nodiscard]] virtual bool TextsUnsaved() const = 0;
  // Stores an edit still open in the box (a step like any edit, the box edits on), then
  // gives the texts. The one place that rule lives: whatever reads the texts to save,
  // send, compare, export, print or keep them reads them here.
  virtual const TTdTexts& StoredTexts() = 0;

protected:
  ~OpenTexts() = default;
};

// An action's object name (the catalog's texts and the tests find it by that), its
// built-in caption, its tool bar icon (or none) and its shortcut.
struct ActionSpec {
  const char* name;
  const char* caption;
  const char* icon = nullptr;
  QKeySequence shortcut = {};
};

// Where an action goes in the menus, in the order of the menus; within a place, actions
// stand in the order they were added. Separators stand between the groups of a menu.
enum class MenuPlace {
  None,         // in no menu (a shortcut of its own, or bound by another action)
  FileNew,      // New
  FileOpen,     // Open, Reopen, Read from display
  FileSave,     // Save, Save As, the commands that send the texts to a display
  FileExchange, // Import, Export
  FilePrint,    // Print, Print Preview, PDF, empty texts
  FileEnd,      // Exit
  EditHistory,  // Undo, Redo
  EditClipboard,
  EditFind, // Find, Replace, Go to
  EditEnd,  // Preferences
  Help,
};

// Where a tool bar button goes, in the order of the tool bar.
enum class ToolPlace { File, Display, Clipboard, History, Model };

class CommandWindow : public OpenTexts {
public:
  // The window, over which the commands' dialogs open.
  virtual QMainWindow& Window() = 0;
  // True when the texts may be replaced: nothing is unsaved, or the user saved or dropped
  // it.
  virtual bool MayReplaceTexts() = 0;
  // Replaces the texts by `texts` of `file` (empty: of no file), unsaved or not, and keeps
  // the watch on the file and the reopen list in step.
  virtual void TakeTexts(const TTdTexts& texts, const std::string& file, bool unsaved) = 0;
  // The port chosen in the selector, checked against the machine's ports; nothing when
  // the user has been told why there is none.
  virtual std::optional<DisplayPort> ChosenPort() = 0;
  // Every port the selector offers, looked up again.
  virtual std::vector<ComPortEntry> ListedPorts() = 0;
  // Turns to the text page and shows text `index`, as a click on its row would.
  virtual void SelectText(int index) = 0;
  // Shows a line in the status bar.
  virtual void ShowStatus(const QString& text) = 0;
  // Makes an action of the window's (its shortcut works wherever the window has the focus)
  // and puts it in the menus at `place`.
  virtual QAction* AddAction(const ActionSpec& wanted, MenuPlace place) = 0;
  // Puts `action` on the tool bar at `place`; `buttonName` names its button, when given.
  virtual void AddToolButton(QAction* action, ToolPlace place, const char* buttonName) = 0;

protected:
  ~CommandWindow() = default;
};

} // namespace dz
