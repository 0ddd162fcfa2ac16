/*
 * Records each call in the public lists and answers from the front of the test's queues, so
 * answers must be queued in the order the questions come.
 */
#include "support/scripted_ui.h"

#include <algorithm>

namespace dz::test {

void ScriptedUi::ShowInfo(std::string_view text) {
  infos.emplace_back(text);
}

// A queued answer is returned even if it is not among `buttons`.
DialogButton ScriptedUi::Ask(std::string_view text, std::span<const DialogButton> buttons,
                             MessageIcon icon, DialogButton safe) {
  questions.push_back({std::string{text}, {buttons.begin(), buttons.end()}, icon, safe});
  if (!answers.empty()) {
    const DialogButton answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons.empty() ? DialogButton::Cancel : safe;
}

std::optional<std::string> ScriptedUi::AskOpenFileName(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileNames.empty()) {
    return std::nullopt;
  }
  // A queued nullopt cancels this one dialog, while later names stay queued.
  auto name = fileNames.front();
  fileNames.pop_front();
  return name;
}

// Open and save dialogs share one queue and one record.
std::optional<std::string> ScriptedUi::AskSaveFileName(const FileDialogRequest& request) {
  return AskOpenFileName(request);
}

} // namespace dz::test
