#pragma once

// A simulated display for a test, and the clock its port runs on. By default the display
// is played in process on a memory line, and the port's clock never waits: every reply is
// there at the port's first look, and a silent display costs no real time. The few tests
// that prove the real serial path ask for the simulator on a pseudo-terminal instead,
// with a clock that gives it real time to answer.

#include "sim/display_simulator.h"
#include "sim/memory_display.h"
#include "support/fake_ticks.h"
#include "support/paced_ticks.h"

#include <memory>

namespace dz::test {

enum class Wire { Memory, Pty };

inline std::unique_ptr<sim::SimulatedDisplay> MakeDisplay(Wire wire,
                                                          const sim::SimOptions& options) {
  if (wire == Wire::Pty) {
    return std::make_unique<sim::DisplaySimulator>(options);
  }
  return std::make_unique<sim::MemoryDisplay>(options);
}

inline std::unique_ptr<FakeTicks> MakeTicks(Wire wire) {
  if (wire == Wire::Pty) {
    return std::make_unique<PacedTicks>();
  }
  return std::make_unique<FakeTicks>();
}

// A fixture whose constructor takes the Wire, on the pseudo-terminal:
// `using ReadOnPtyTest = OnPty<ReadTest>;`.
template <class Fixture> class OnPty : public Fixture {
protected:
  OnPty() : Fixture(Wire::Pty) {}
};

} // namespace dz::test
