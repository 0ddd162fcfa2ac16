#pragma once

// The seam through which every message box, question, file dialog, busy cursor and beep
// is asked for. The program installs the Qt implementation, the command-line tool a
// terminal one, and tests a scripted one that records what was shown and answers
// questions, so no logic ever waits on a real modal box.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dz {

// The standard button kinds, in the toolkit's order (the order the catalog sets their
// captions in).
enum class DialogButton {
  Yes,
  No,
  Ok,
  Cancel,
  Abort,
  Retry,
  Ignore,
  All,
  NoToAll,
  YesToAll,
  Save,
  SaveAs,
  Help
};
// How many kinds there are, for tables indexed by DialogButton; Help must stay last.
inline constexpr std::size_t kDialogButtonKinds = static_cast<std::size_t>(DialogButton::Help) + 1;

enum class MessageIcon { None, Information, Warning, Error, Question };

struct FileDialogRequest {
  std::string title;
  std::string filter;           // "Description|*.ext|Other|*.*" as the catalog writes it
  std::string defaultExtension; // without the dot
  std::string initialPath;
};

class UiServices {
public:
  virtual ~UiServices() = default;

  // A modal message box with the application's title and one OK button. Texts are UTF-8.
  virtual void ShowInfo(std::string_view text) = 0;

  // A modal message box with the given buttons; the answer is the button pressed. `safe`,
  // one of `buttons`, is the answer that keeps the user's texts and files as they are: it
  // is the default button, the Escape answer, and the answer when the box is closed
  // otherwise or nobody can be asked.
  virtual DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons,
                           MessageIcon icon, DialogButton safe) = 0;

  // A file name chosen by the user, or nothing when the dialog was cancelled.
  virtual std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) = 0;

  virtual void Beep() = 0;

  // The hourglass: nested calls are counted, and the previous cursor comes back when the
  // outermost EndBusy runs.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
};

// Shows the busy cursor for the lifetime of the object, on every path out of a scope.
class BusyCursor {
public:
  explicit BusyCursor(UiServices& ui) : m_ui(ui) { m_ui.BeginBusy(); }
  ~BusyCursor() { m_ui.EndBusy(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

private:
  UiServices& m_ui;
};

} // namespace dz
