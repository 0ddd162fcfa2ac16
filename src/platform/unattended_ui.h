#pragma once

// UiServices for a run that nobody attends (the PDF export option, the simulator's loader):
// every message and question goes to one sink as text, a question gets the answer of a
// closed box (Cancel when offered, else the last button), so an unattended run never does
// the riskier thing, and no file dialog ever chooses a file.

#include "platform/ui_services.h"

#include <functional>

namespace dz {

class UnattendedUi : public UiServices {
public:
  explicit UnattendedUi(std::function<void(std::string_view)> sink);

  void ShowInfo(std::string_view text) override;
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons, MessageIcon icon,
                   DialogButton safe) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override;
  void Beep() override {}
  void BeginBusy() override {}
  void EndBusy() override {}

private:
  std::function<void(std::string_view)> m_sink;
};

} // namespace dz
