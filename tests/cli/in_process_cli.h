#pragma once

// The command-line tool run in this process the way a test runs the built program, but
// with its ports on displays played in process (memory lines) and a clock that never
// waits: the same command lines, exit statuses and output, without the wire's time.
// Displays are asked for with dizazuz-sim's own options.

#include "cli/cli_app.h"
#include "sim/memory_display.h"
#include "sim/sim_arguments.h"
#include "sim/texts_file_memory.h"
#include "support/fake_ticks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace dz::test {

// One finished run: what a Child gives once it has ended.
class InProcessRun {
public:
  InProcessRun(int exitCode, std::string out, std::string err)
      : m_exitCode(exitCode), m_out(std::move(out)), m_err(std::move(err)) {}

  int Wait(std::chrono::milliseconds /*patience*/ = {}) const { return m_exitCode; }
  const std::string& Out() const { return m_out; }
  const std::string& Err() const { return m_err; }

private:
  int m_exitCode;
  std::string m_out;
  std::string m_err;
};

class InProcessCli {
public:
  // A display as `dizazuz-sim OPTIONS` would be (a model, --texts, faults), answering;
  // gives the device that names it.
  std::string StartDisplay(const std::vector<std::string>& options) {
    const std::vector<std::string_view> views(options.begin(), options.end());
    const sim::SimArguments args = sim::ParseSimArguments(views);
    sim::SimOptions simOptions{.model = args.model.value_or(*sim::ModelNamed("VEK-70")),
                               .faults = args.faults};
    if (args.textsFile) {
      const sim::DisplayMemory memory = sim::MemoryOfTextsFile(*args.textsFile);
      simOptions.model = memory.model;
      auto& display = m_displays.emplace_back(std::make_unique<sim::MemoryDisplay>(simOptions));
      display->SetMemory(memory);
    } else {
      m_displays.emplace_back(std::make_unique<sim::MemoryDisplay>(simOptions));
    }
    m_displays.back()->Start();
    return m_displays.back()->DevicePath();
  }

  // Runs the tool with `args` (without the program's name), standard error no terminal.
  std::unique_ptr<InProcessRun> Run(const std::vector<std::string>& args) {
    LineFactory lines = OpenSystemLine;
    for (const auto& display : m_displays) {
      lines = display->Lines(std::move(lines));
    }
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = cli::RunCli(
        args, in, out, err, false,
        cli::PortWiring{.ticks = m_ticks, .lines = std::move(lines), .errorsOnTerminal = false});
    return std::make_unique<InProcessRun>(exitCode, out.str(), err.str());
  }

private:
  FakeTicks m_ticks;
  std::vector<std::unique_ptr<sim::MemoryDisplay>> m_displays;
};

} // namespace dz::test
