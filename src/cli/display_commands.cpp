#include "cli/display_commands.h"

#include <array>
#include <ostream>

namespace dz {

bool IsDisplayCommand(std::string_view command) {
  static constexpr std::array<std::string_view, 5> kCommands{"write", "read", "detect", "clock",
                                                             "ports"};
  for (const std::string_view known : kCommands) {
    if (command == known) {
      return true;
    }
  }
  return false;
}

int RunDisplayCommand(const CliContext& context, std::string_view command,
                      std::span<const std::string> /*args*/) {
  context.err << "dizazuz-cli: " << command << ": not available\n";
  return kExitFailure;
}

} // namespace dz
