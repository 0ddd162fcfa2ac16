#pragma once

// The program's windows: the main window created at start, the others when first opened,
// each then reused until the end.

#include "platform/ui_services.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace dz {

class NationalStringList;
class TDizAzuzForm;

struct ProgramWindows {
  // The other windows are its Qt children.
  std::unique_ptr<TDizAzuzForm> mainForm;
};

// The main window, its start-up sequence included; it makes the other windows when they
// are first needed.
// Nothing when the start-up sequence could not open the message catalog: its message has
// been shown and the program ends with exit code 1. `buttonCaptions` receives the
// message boxes' button captions whenever the window applies its interface texts. Every
// window speaks `catalog`, which the start-up sequence opens; it must outlive them.
std::optional<ProgramWindows>
CreateProgramWindows(NationalStringList& catalog, UiServices& ui,
                     std::span<const std::string> arguments,
                     std::function<void(DialogButton, std::string_view)> buttonCaptions = {});

} // namespace dz
