#pragma once

// The UiServices of the program: Qt message boxes whose button captions the catalog sets,
// Qt file dialogs, the override cursor and the desktop's beep. Use it on the GUI thread
// only; a worker hands its requests over (see dialogs/gui_thread_ui.h).

#include "platform/ui_services.h"

#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace dz {

class QtUiServices : public UiServices {
public:
  // Boxes and dialogs are centred on `window` when it is set.
  explicit QtUiServices(QWidget* window = nullptr) : m_window(window) {}
  ~QtUiServices() override;
  QtUiServices(const QtUiServices&) = delete;
  QtUiServices& operator=(const QtUiServices&) = delete;

  void SetWindow(QWidget* window) { m_window = window; }

  // The caption every message box shows from now on for that button kind (UTF-8).
  void SetButtonCaption(DialogButton button, std::string_view caption);
  std::optional<QString> ButtonCaption(DialogButton button) const;

  void ShowInfo(std::string_view text) override;
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons, MessageIcon icon,
                   DialogButton safe) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override;
  void Beep() override;
  void BeginBusy() override;
  void EndBusy() override;

private:
  std::optional<std::string> AskFileName(const FileDialogRequest& request, bool save);

  QWidget* m_window;
  std::array<std::optional<QString>, kDialogButtonKinds> m_captions;
  int m_busyDepth = 0;
};

// The catalog's file filter "Description|pattern;pattern|..." in Qt's form
// "Description (pattern pattern);;...". A description that already ends with its
// patterns in brackets is not given them twice; a description without a pattern matches
// every file.
QString QtFileFilter(std::string_view catalogFilter);

} // namespace dz
