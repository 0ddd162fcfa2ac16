#pragma once

// One display played in process on a memory line (comm/memory_line.h): the simulator's
// behaviour without a pseudo-terminal or a thread. It answers a request while the port
// writes it, so a port on a clock that never waits finds every reply there at its first
// look, and a silent display costs only the fake clock's time. Tests that prove the real
// serial path keep the simulator on a pseudo-terminal (display_simulator.h).
//
//   dz::sim::MemoryDisplay display({.model = *dz::sim::ModelNamed("VEK-72")});
//   display.Start();
//   ... point COM1 at display.DevicePath() and hand display.Lines() to the port ...

#include "comm/memory_line.h"
#include "sim/display_simulator.h"
#include "sim/simulated_display.h"

#include <atomic>
#include <string>

namespace dz::sim {

class MemoryDisplay final : public SimulatedDisplay {
public:
  // Takes the model, faults and wall clock of `options`; pacing and a line rate need a
  // wire, so asking for them throws std::invalid_argument, as does a model that is not a
  // catalog row. A frame is never given up part way: the port writes whole ones.
  explicit MemoryDisplay(const SimOptions& options);
  ~MemoryDisplay() override;
  MemoryDisplay(const MemoryDisplay&) = delete;
  MemoryDisplay& operator=(const MemoryDisplay&) = delete;

  // A file that stands for the device, for the names and lists that want one to exist;
  // nothing is ever opened there.
  const std::string& DevicePath() const override { return m_devicePath; }
  LineFactory Lines(LineFactory others = OpenSystemLine) const override;

  void Start() override;
  void Stop() override; // what arrives meanwhile is taken and goes unanswered

private:
  void Hear(std::string_view bytes);

  std::string m_devicePath;
  MemoryLine m_line;
  FrameReader m_reader; // on the port's thread, one write at a time
  std::atomic<bool> m_answering{false};
  bool m_started = false;
};

} // namespace dz::sim
