/*
 * Answers every request at once, with nobody asked: texts go to the sink, a question with buttons
 * gets the caller's `safe`, and file dialogs count as cancelled.
 */
#include "platform/unattended_ui.h"

#include <algorithm>
#include <utility>

namespace dz {

UnattendedUi::UnattendedUi(std::function<void(std::string_view)> sink) : m_sink(std::move(sink)) {}

void UnattendedUi::ShowInfo(std::string_view text) {
  // Calling an empty std::function throws, so without a sink the text is dropped.
  if (m_sink) {
    m_sink(text);
  }
}

DialogButton UnattendedUi::Ask(std::string_view text, std::span<const DialogButton> buttons,
                               MessageIcon /*icon*/, DialogButton safe) {
  ShowInfo(text);
  // With no buttons offered, `safe` cannot be one of them.
  return buttons.empty() ? DialogButton::Cancel : safe;
}

std::optional<std::string> UnattendedUi::AskOpenFileName(const FileDialogRequest& /*request*/) {
  return std::nullopt;
}

std::optional<std::string> UnattendedUi::AskSaveFileName(const FileDialogRequest& /*request*/) {
  return std::nullopt;
}

} // namespace dz
