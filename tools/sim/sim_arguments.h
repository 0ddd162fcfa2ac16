#pragma once

// The command line of dizazuz-sim.

#include "sim/display_behaviour.h"

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dz::sim {

struct SimArguments {
  std::optional<DisplayModel> model; // --model; absent: the loaded file's model, else VEK-70
  std::optional<std::filesystem::path> loadFile;
  std::optional<std::filesystem::path> textsFile; // --texts: start holding a file of texts
  std::optional<std::filesystem::path> saveFile;
  std::optional<std::filesystem::path> linkPath;
  bool pace = false;
  std::optional<unsigned> lineRate; // --line-rate
  Faults faults;
  bool untilStdinEof = false;
  bool help = false;
  bool version = false;
};

// A command line that cannot be used; the message says what is wrong.
class ArgumentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// `arguments` without the program name. Options take their value as the next argument or
// after "=" (--model=VEK-72).
SimArguments ParseSimArguments(std::span<const std::string_view> arguments);

std::string SimUsage();

} // namespace dz::sim
