#pragma once

// The program's windows, created once at start in a fixed order and reused until the end.

#include "platform/ui_services.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace dz {

class NationalStringList;
class TClockDialog;
class TDizAzuzForm;
class TDlgDetectDisplayType;
class TUpDownloadDlg;

struct ProgramWindows {
  std::unique_ptr<TDizAzuzForm> mainForm;
  // Owned by the main window, as Qt children.
  TUpDownloadDlg* upDownloadDlg = nullptr;
  TClockDialog* clockDialog = nullptr;
  TDlgDetectDisplayType* detectDialog = nullptr;
};

// The main window first (its start-up sequence included), then the other windows.
// Nothing when the start-up sequence could not open the message catalog: its message has
// been shown and the program ends with exit code 1. `buttonCaptions` receives the
// message boxes' button captions whenever the window applies its interface texts. Every
// window speaks `catalog`, which the start-up sequence opens; it must outlive them.
std::optional<ProgramWindows>
CreateProgramWindows(NationalStringList& catalog, UiServices& ui,
                     std::span<const std::string> arguments,
                     std::function<void(DialogButton, std::string_view)> buttonCaptions = {});

} // namespace dz
