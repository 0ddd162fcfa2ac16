/*
 * Keeps one display's state behind one mutex: the serving side changes it through Take, other
 * threads through the accessors. Getters return copies made while the lock is held, so a result is
 * a snapshot that later requests do not alter. Models pass through CatalogModel before the lock is
 * taken, so a refused one leaves the state as it was.
 */
#include "sim/simulated_display.h"

#include <stdexcept>
#include <string>

namespace dz::sim {
namespace {

// Only the argument's product index counts; the other fields come from the catalog row.
DisplayModel CatalogModel(const DisplayModel& model) {
  const std::optional<DisplayModel> row = ModelOfProduct(model.productIndex);
  if (!row) {
    throw std::invalid_argument("no display model has the product index " +
                                std::to_string(model.productIndex));
  }
  return *row;
}

} // namespace

SimulatedDisplay::SimulatedDisplay(const DisplayModel& model, const Faults& faults,
                                   WallClock wallClock)
    : m_state(DisplayMemory::Blank(CatalogModel(model)), std::move(wallClock)) {
  m_state.faults = faults;
}

// The lock spans the whole response, so no accessor sees an input half carried out.
Answer SimulatedDisplay::Take(const LineInput& input) {
  const std::lock_guard lock(m_mutex);
  return Respond(m_state, input);
}

DisplayMemory SimulatedDisplay::Memory() const {
  const std::lock_guard lock(m_mutex);
  return m_state.memory;
}

// Leaves the identity alone, unlike SetModel.
void SimulatedDisplay::SetMemory(DisplayMemory memory) {
  memory.model = CatalogModel(memory.model);
  if (!memory.IsConsistent()) {
    throw std::invalid_argument("the display memory does not fit its model " +
                                memory.model.designation);
  }
  const std::lock_guard lock(m_mutex);
  m_state.memory = std::move(memory);
}

void SimulatedDisplay::SetModel(const DisplayModel& model) {
  const DisplayModel row = CatalogModel(model);
  const std::lock_guard lock(m_mutex);
  // Memory and identity change under one lock, so no request meets the new layout with the old
  // name.
  m_state.memory = m_state.memory.ForModel(row);
  m_state.identity = Identity::Of(row);
}

Identity SimulatedDisplay::GetIdentity() const {
  const std::lock_guard lock(m_mutex);
  return m_state.identity;
}

void SimulatedDisplay::SetIdentity(Identity identity) {
  const std::lock_guard lock(m_mutex);
  m_state.identity = std::move(identity);
}

ClockValue SimulatedDisplay::Clock() const {
  const std::lock_guard lock(m_mutex);
  return m_state.clock.Now();
}

bool SimulatedDisplay::SetClock(const ClockValue& value) {
  const std::lock_guard lock(m_mutex);
  return m_state.clock.Set(value);
}

Faults SimulatedDisplay::GetFaults() const {
  const std::lock_guard lock(m_mutex);
  return m_state.faults;
}

// Replaces the whole set. Reading with GetFaults, editing and setting takes the lock twice, so a
// change another thread makes in between is overwritten.
void SimulatedDisplay::SetFaults(const Faults& faults) {
  const std::lock_guard lock(m_mutex);
  m_state.faults = faults;
}

LineLog SimulatedDisplay::Log() const {
  const std::lock_guard lock(m_mutex);
  return m_state.log;
}

} // namespace dz::sim
