#pragma once

// Hand-offs from a dialog's worker thread to the window thread. Each one is synchronous:
// the worker waits until the window thread has done the work, as the transfer dialogs
// require. The window thread never waits for a worker while such a hand-off may be
// pending, so the two cannot block each other.

#include "platform/ui_services.h"

#include <atomic>
#include <functional>

namespace dz {

class HandOffTarget;

// The UiServices a worker's protocol object uses: every request is handed to the window
// thread and answered there by `target`. After Detach (the dialog is going away) requests
// are answered at once without showing anything.
class GuiThreadUi : public UiServices {
public:
  // `window` lives on the window thread.
  GuiThreadUi(UiServices& target, HandOffTarget& window) : m_target(target), m_window(window) {}

  void Detach() { m_detached = true; }
  void Attach() { m_detached = false; }

  void ShowInfo(std::string_view text) override;
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons, MessageIcon icon,
                   DialogButton safe) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override;
  void Beep() override;
  void BeginBusy() override;
  void EndBusy() override;

private:
  // Runs `work` on the window thread unless detached.
  void Forward(const std::function<void()>& work);

  UiServices& m_target;
  HandOffTarget& m_window;
  std::atomic<bool> m_detached{false};
};

} // namespace dz
