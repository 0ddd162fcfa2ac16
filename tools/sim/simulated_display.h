#pragma once

// What a simulated display shows whoever drives it: its memory, identity, clock, faults and
// the log of what it saw, behind one lock, so that every accessor may be called from any
// thread while the display serves. The display on a pseudo-terminal (display_simulator.h)
// and the one on a memory line (memory_display.h) differ only in the line they serve.

#include "comm/line_factory.h"
#include "sim/display_behaviour.h"

#include <atomic>
#include <mutex>
#include <string>

namespace dz::sim {

class SimulatedDisplay {
public:
  virtual ~SimulatedDisplay() = default;
  SimulatedDisplay(const SimulatedDisplay&) = delete;
  SimulatedDisplay& operator=(const SimulatedDisplay&) = delete;

  // The device the program under test is pointed at, e.g. /dev/pts/4.
  virtual const std::string& DevicePath() const = 0;
  // The lines a port opens to reach this display: DevicePath (or a link to it) is this
  // display's line, any other device is handed to `others`, so that the factories of
  // several displays can be chained.
  virtual LineFactory Lines(LineFactory others = OpenSystemLine) const = 0;
  virtual void Start() = 0; // no effect while running
  virtual void Stop() = 0;  // answers nothing more until the next Start

  // Whether the display closed the line (the drop fault); it serves no more after that.
  bool LineDropped() const { return m_dropped; }

  DisplayMemory Memory() const;
  // Throws std::invalid_argument when the sizes do not fit the memory's model.
  void SetMemory(DisplayMemory memory);
  // Lays the memory out for another model and makes the display name itself after it.
  void SetModel(const DisplayModel& model);

  Identity GetIdentity() const;
  void SetIdentity(Identity identity);

  ClockValue Clock() const;
  bool SetClock(const ClockValue& value); // false for a value that is no date and time

  Faults GetFaults() const;
  void SetFaults(const Faults& faults);

  LineLog Log() const;

protected:
  // Throws std::invalid_argument for a model that is not a catalog row.
  SimulatedDisplay(const DisplayModel& model, const Faults& faults, WallClock wallClock);

  // What the display does with one piece of input.
  Answer Take(const LineInput& input);
  // Set before the line goes, which is what a client waits for.
  void NoteDropped() { m_dropped = true; }

private:
  mutable std::mutex m_mutex;
  DisplayState m_state; // guarded by m_mutex
  std::atomic<bool> m_dropped{false};
};

} // namespace dz::sim
