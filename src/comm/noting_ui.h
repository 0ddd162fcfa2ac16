#pragma once

// A job's message services that keep the first message and the first failure the job
// reported, for the record of why a run failed: a failure is not always an error line (a
// display of a model that cannot take the texts is told in a message box). The window's
// jobs and the command-line tool's keep it alike, so that their records say the same.

#include "platform/ui_services.h"

#include <string>
#include <string_view>

namespace dz {

class NotingUi final : public UiServices {
public:
  explicit NotingUi(UiServices& target) : m_target(target) {}

  void ShowInfo(std::string_view text) override {
    Note(m_firstShown, text);
    m_target.ShowInfo(text);
  }
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons, MessageIcon icon,
                   DialogButton safe) override {
    return m_target.Ask(text, buttons, icon, safe);
  }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override {
    return m_target.AskOpenFileName(request);
  }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override {
    return m_target.AskSaveFileName(request);
  }
  void Beep() override { m_target.Beep(); }
  void BeginBusy() override { m_target.BeginBusy(); }
  void EndBusy() override { m_target.EndBusy(); }

  void NoteError(std::string_view text) { Note(m_firstError, text); }
  [[nodiscard]] std::string FirstFailure() const {
    return m_firstError.empty() ? m_firstShown : m_firstError;
  }

private:
  static void Note(std::string& first, std::string_view text) {
    if (first.empty()) {
      first = text;
    }
  }

  UiServices& m_target;
  std::string m_firstShown;
  std::string m_firstError;
};

} // namespace dz
