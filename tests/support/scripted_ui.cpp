/*
 * Records what the code under test shows or asks, then answers at once from the front of a queue,
 * or with a default when that queue is empty.
 */
#include "support/scripted_ui.h"

#include <algorithm>

namespace dz::test {

void ScriptedUi::ShowInfo(std::string_view text) {
  infos.emplace_back(text);
}

DialogButton ScriptedUi::Ask(std::string_view text, std::span<const DialogButton> buttons,
                             MessageIcon icon) {
  questions.push_back({std::string{text}, {buttons.begin(), buttons.end()}, icon});
  if (!answers.empty()) {
    const DialogButton answer = answers.front();
    answers.pop_front();
    return answer;
  }
  const bool offersCancel =
      std::find(buttons.begin(), buttons.end(), DialogButton::Cancel) != buttons.end();
  // Cancel wins wherever it stands among the buttons. The test for an empty list keeps back() from
  // being called on an empty span.
  if (offersCancel || buttons.empty()) {
    return DialogButton::Cancel;
  }
  return buttons.back();
}

std::optional<std::string> ScriptedUi::AskOpenFileName(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileNames.empty()) {
    return std::nullopt;
  }
  auto name = fileNames.front();
  fileNames.pop_front();
  return name;
}

std::optional<std::string> ScriptedUi::AskSaveFileName(const FileDialogRequest& request) {
  // Open and save dialogs share one queue and one record, so names must be queued in the order the
  // dialogs come up.
  return AskOpenFileName(request);
}

} // namespace dz::test
