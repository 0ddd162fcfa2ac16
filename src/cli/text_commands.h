#pragma once

// The commands that work on text files alone.

#include "cli/cli_context.h"

#include <filesystem>

namespace dz::cli {

// Loads `fileName` and prints its product, setup and every text that holds something.
int RunInfo(const CliContext& context, const std::filesystem::path& fileName);

// Loads `input` and saves it as `output`, each in the format its name asks for.
int RunConvert(const CliContext& context, const std::filesystem::path& input,
               const std::filesystem::path& output);

} // namespace dz::cli
