/*
 * Carries a worker's questions and messages to the window thread through Forward and brings the
 * answers back, with a default ready for when the window is gone.
 */
#include "dialogs/gui_thread_ui.h"

#include "dialogs/hand_off.h"

namespace dz {

void GuiThreadUi::Forward(const std::function<void()>& work) {
  if (!m_detached) {
    m_window.RunAndWait([this, &work] {
      // Asked again on the window thread, since Detach may come while the request is still queued.
      if (!m_detached) {
        work();
      }
    });
  }
}

void GuiThreadUi::ShowInfo(std::string_view text) {
  Forward([&] { m_target.ShowInfo(text); });
}

DialogButton GuiThreadUi::Ask(std::string_view text, std::span<const DialogButton> buttons,
                              MessageIcon icon, DialogButton safe) {
  // Forward returns only after the work ran or was dropped, so the reference to this local stays
  // valid and a dropped question answers `safe`.
  DialogButton answer = safe;
  Forward([&] { answer = m_target.Ask(text, buttons, icon, safe); });
  return answer;
}

std::optional<std::string> GuiThreadUi::AskOpenFileName(const FileDialogRequest& request) {
  std::optional<std::string> name;
  Forward([&] { name = m_target.AskOpenFileName(request); });
  return name;
}

std::optional<std::string> GuiThreadUi::AskSaveFileName(const FileDialogRequest& request) {
  std::optional<std::string> name;
  Forward([&] { name = m_target.AskSaveFileName(request); });
  return name;
}

void GuiThreadUi::Beep() {
  Forward([&] { m_target.Beep(); });
}

void GuiThreadUi::BeginBusy() {
  Forward([&] { m_target.BeginBusy(); });
}

void GuiThreadUi::EndBusy() {
  Forward([&] { m_target.EndBusy(); });
}

} // namespace dz
