#pragma once

// Hand-offs from a dialog's worker thread to the window thread. Each one is synchronous:
// the worker waits until the window thread has done the work, as the transfer dialogs
// require. The window thread never waits for a worker while such a hand-off may be
// pending, so the two cannot block each other.

#include "platform/ui_services.h"

#include <atomic>
#include <functional>

class QObject;
class QThread;

namespace dz {

// Runs `work` on the thread of `context` and returns when it has run: at once when the
// caller is on that thread already.
void RunOnThreadOf(QObject& context, const std::function<void()>& work);

class GuiThreadUi;

// Ends `worker` when its window goes away while it runs (the program is being torn
// down): asks it to stop, runs the hand-offs it posts to `context` with `ui` detached, so
// nothing is shown, and returns once it has ended.
void EndWorker(QThread& worker, GuiThreadUi& ui, QObject& context);

// The UiServices a worker's protocol object uses: every request is handed to the window
// thread and answered there by `target`. After Detach (the dialog is going away) requests
// are answered at once without showing anything.
class GuiThreadUi : public UiServices {
public:
  GuiThreadUi(UiServices& target, QObject& context) : m_target(target), m_context(context) {}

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
  QObject& m_context;
  std::atomic<bool> m_detached{false};
};

} // namespace dz
