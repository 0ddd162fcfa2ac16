#pragma once

// The command-line tool's UiServices: messages go to standard error, one line per line of
// the message. A question is asked on the terminal when standard input is one; otherwise,
// or when input ends, it gets the answer of a closed box: Cancel when offered, else the
// last button (No for Yes/No), so an unattended run never does the riskier thing. File
// dialogs are always cancelled; the tool takes its file names from the command line.

#include "platform/ui_services.h"

#include <iosfwd>

namespace dz {
class NationalStringList;
} // namespace dz

namespace dz::cli {

class TerminalUi : public UiServices {
public:
  // `catalog` words the buttons' captions; it must outlive the services.
  TerminalUi(std::istream& in, std::ostream& err, bool interactive,
             const NationalStringList& catalog);

  void ShowInfo(std::string_view text) override;
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons, MessageIcon icon,
                   DialogButton safe) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override;
  void Beep() override {}
  void BeginBusy() override {}
  void EndBusy() override {}

private:
  std::istream& m_in;
  std::ostream& m_err;
  bool m_interactive;
  const NationalStringList& m_catalog;
};

// A catalog text for a terminal: its CR, CR LF and LF line breaks as LF.
std::string TerminalLines(std::string_view text);

} // namespace dz::cli
