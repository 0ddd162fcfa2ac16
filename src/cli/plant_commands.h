#pragma once

// plan and apply: every display of a plant file checked against its own texts at once,
// and (apply) brought into step by writing only what differs, to those that differ.

#include "cli/cli_context.h"

namespace dz::cli {

struct CommandArguments;
struct DisplayEnvironment;

// One line per display: in step, differs (with a short count) or failed. Exit status 0
// when all are in step, kExitDifferences when some differ and none failed, else failure.
int PlanCommand(const CliContext& context, const DisplayEnvironment& environment,
                const CommandArguments& args);
// As plan, then writes the differences to each display that differs; 0 when every display
// ended in step.
int ApplyCommand(const CliContext& context, const DisplayEnvironment& environment,
                 const CommandArguments& args);

} // namespace dz::cli
