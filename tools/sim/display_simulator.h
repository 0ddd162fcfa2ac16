#pragma once

// One display on a pseudo-terminal, served by a thread of its own: the project's test peer
// and a display to try the program without hardware.
//
//   dz::sim::DisplaySimulator sim({.model = *dz::sim::ModelNamed("VEK-72")});
//   sim.Start();
//   ... open sim.DevicePath() as the serial port ...
//
// Every accessor (simulated_display.h) may be called from any thread while the display runs.

#include "sim/simulated_display.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace dz::sim {

struct SimOptions {
  DisplayModel model{}; // a catalog row; ModelNamed or ModelOfProduct give one
  // Answer at 1200 baud: a frame takes its wire time to arrive before the display acts on
  // it, and every reply byte takes 11 bits' time (about 9.17 ms).
  bool pace = false;
  Faults faults{};
  // Take only bytes that arrive while the device is set to this rate (bits per second):
  // at any other rate a display reads nothing but garbage. Any rate when empty.
  std::optional<unsigned> lineRate{};
  WallClock wallClock{}; // the clock runs with this one; the system clock when empty
  // A frame that stops arriving for this long is given up.
  std::chrono::milliseconds frameGap{500};
};

class DisplaySimulator final : public SimulatedDisplay {
public:
  // Opens the pseudo-terminal; throws std::system_error when none can be had and
  // std::invalid_argument for a model that is not a catalog row.
  explicit DisplaySimulator(SimOptions options);
  ~DisplaySimulator() override; // stops
  DisplaySimulator(const DisplaySimulator&) = delete;
  DisplaySimulator& operator=(const DisplaySimulator&) = delete;

  const std::string& DevicePath() const override;
  // The system's own lines: the pseudo-terminal is a device like any other.
  LineFactory Lines(LineFactory others = OpenSystemLine) const override { return others; }

  void Start() override;
  void Stop() override; // returns when the thread has ended; the line stays up for another Start

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

} // namespace dz::sim
