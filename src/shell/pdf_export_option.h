#pragma once

// `dizazuz --export-pdf OUT.pdf FILE [--with-empty-texts]`: writes FILE's texts as the
// printed pages to OUT.pdf without showing a window, and ends the program: exit code 0 on
// success, 2 on a wrong command line, 1 with the message on standard error otherwise. Kept
// apart from the program's other options so that it needs nothing of the window.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace dz {

class NationalStringList;

// Whether the command line asks for the export; checked before the application object
// exists, so that no display is needed (the offscreen platform is chosen then).
bool AsksForPdfExport(std::span<const std::string> arguments);

// Runs the export when `arguments` (without the program name) ask for it and gives the
// exit code; nothing when they do not. The export opens `catalog` in the default language.
std::optional<int> RunPdfExportOption(std::span<const std::string> arguments,
                                      NationalStringList& catalog, std::ostream& err);

} // namespace dz
