/*
 * Puts messages and questions on the error stream and reads answers from the input stream. Ask
 * prints the buttons as a numbered list and repeats it until Chosen recognises an answer; without
 * an interactive input, or once input ends, it takes the caller's `safe` button and prints that
 * choice. The streams and the catalog are held by reference and must outlive the object.
 */
#include "cli/terminal_ui.h"

#include "common/strings.h"
#include "language/national_strings.h"

#include <algorithm>
#include <array>
#include <istream>
#include <ostream>

namespace dz::cli {
namespace {

// The button's value is the index, so the keys must stand in the order of DialogButton; a new
// button needs its key at the same position.
std::string_view ButtonKey(DialogButton button) {
  static constexpr std::array<std::string_view, kDialogButtonKinds> kKeys{
      "sYes", "sNo",      "sOk",       "sCancel", "sAbort",  "sRetry", "sIgnore",
      "sAll", "sNoToAll", "sYesToAll", "sSave",   "sSaveAs", "sHelp"};
  return kKeys[static_cast<std::size_t>(button)];
}

// The button's caption as the catalog words it, without the accelerator mark.
std::string Caption(DialogButton button, const NationalStringList& catalog) {
  std::string caption = catalog.Lookup(ButtonKey(button));
  caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
  return caption;
}

std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  return first == std::string_view::npos ? std::string{} : TrimTrailingSpaces(s.substr(first));
}

// The button an answer names: its number in the list, or its caption in any letter case.
std::optional<DialogButton> Chosen(std::string_view answer, std::span<const DialogButton> buttons,
                                   const NationalStringList& catalog) {
  // Both sides are put in upper case, so with a catalog caption "&No" as the second button, "2",
  // "no" and " NO" all pick it. A number outside the list matches nothing.
  const std::string wanted = UpperCaseAscii(Trimmed(answer));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (wanted == std::to_string(i + 1) || wanted == UpperCaseAscii(Caption(buttons[i], catalog))) {
      return buttons[i];
    }
  }
  return std::nullopt;
}

} // namespace

TerminalUi::TerminalUi(std::istream& in, std::ostream& err, bool interactive,
                       const NationalStringList& catalog)
    : m_in(in), m_err(err), m_interactive(interactive), m_catalog(catalog) {}

void TerminalUi::ShowInfo(std::string_view text) {
  m_err << TerminalLines(text) << '\n' << std::flush;
}

DialogButton TerminalUi::Ask(std::string_view text, std::span<const DialogButton> buttons,
                             MessageIcon /*icon*/, DialogButton safe) {
  m_err << TerminalLines(text) << '\n';
  // With one button or none there is nothing to choose, so no input is read, even on a terminal.
  if (buttons.size() <= 1) {
    m_err << std::flush;
    return buttons.empty() ? DialogButton::Cancel : buttons.front();
  }
  const DialogButton fallback = safe;
  if (!m_interactive) {
    m_err << "-> " << Caption(fallback, m_catalog) << '\n' << std::flush;
    return fallback;
  }
  while (true) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      m_err << (i == 0 ? "" : "  ") << i + 1 << ") " << Caption(buttons[i], m_catalog);
    }
    m_err << "? " << std::flush;
    std::string answer;
    // Without this exit the loop would never end on closed input. The line break ends the open
    // prompt line first.
    if (!std::getline(m_in, answer)) {
      m_err << '\n' << "-> " << Caption(fallback, m_catalog) << '\n' << std::flush;
      return fallback;
    }
    if (const auto button = Chosen(answer, buttons, m_catalog)) {
      return *button;
    }
  }
}

std::optional<std::string> TerminalUi::AskOpenFileName(const FileDialogRequest& /*request*/) {
  return std::nullopt;
}

std::optional<std::string> TerminalUi::AskSaveFileName(const FileDialogRequest& /*request*/) {
  return std::nullopt;
}

std::string TerminalLines(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      // The LF of a CR LF pair is skipped, as the CR has already given the break: "a\r\nb\rc"
      // becomes "a\nb\nc", with no blank line between a and b.
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else {
      lines += text[i];
    }
  }
  return lines;
}

} // namespace dz::cli
