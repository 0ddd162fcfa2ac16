#pragma once

// The editor's command line: an optional text file to open, --help and --version. It is
// read before the application object exists, so that --help, --version and a wrong option
// need no display, open no window and touch no settings.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dz {

// The exit code when the command line was answered here (help, version, a usage error);
// nothing when the program should start. `arguments` includes the program name.
std::optional<int> AnswerCommandLine(std::span<char* const> arguments, std::ostream& out,
                                     std::ostream& err);

// The file names among `arguments` once the application object has taken out its own
// options, as the bytes the user gave: a name need not be valid in any encoding.
std::vector<std::string> FileArguments(std::span<char* const> arguments);

} // namespace dz
