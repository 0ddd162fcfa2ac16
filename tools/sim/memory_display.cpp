/*
 * Plays a display in the port's own thread: a write by the port runs Hear, which cuts the bytes
 * into inputs, gets an answer to each from Take and sends it back on the memory line. A temporary
 * file lends the display a device name, which Lines compares with the one being opened. Start and
 * Stop only switch answering on and off, and a dropped line stays dropped through both.
 */
#include "sim/memory_display.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace dz::sim {
namespace {

namespace fs = std::filesystem;

std::string MakeStandInFile() {
  std::string path = (fs::temp_directory_path() / "dizazuz-memory-display-XXXXXX").string();
  const int fd = mkstemp(path.data()); // 0600
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + path);
  }
  close(fd);
  return path;
}

const SimOptions& WithoutWire(const SimOptions& options) {
  if (options.pace || options.lineRate) {
    throw std::invalid_argument("a display on a memory line has no pace and no line rate");
  }
  return options;
}

bool SameDevice(const std::string& device, const std::string& standIn) {
  std::error_code error;
  return device == standIn || fs::equivalent(device, standIn, error);
}

} // namespace

MemoryDisplay::MemoryDisplay(const SimOptions& options)
    : SimulatedDisplay(WithoutWire(options).model, options.faults, options.wallClock),
      m_devicePath(MakeStandInFile()) {
  m_line.AnswerWith([this](std::string_view bytes) { Hear(bytes); });
}

MemoryDisplay::~MemoryDisplay() {
  m_line.AnswerWith({}); // no port's write reaches this display from here on
  std::error_code error;
  fs::remove(m_devicePath, error);
}

LineFactory MemoryDisplay::Lines(LineFactory others) const {
  return [memory = m_line.Factory(), standIn = m_devicePath,
          others = std::move(others)](const std::string& device, const std::string& name,
                                      TickSource& ticks) -> std::unique_ptr<ByteLine> {
    return SameDevice(device, standIn) ? memory(device, name, ticks) : others(device, name, ticks);
  };
}

void MemoryDisplay::Start() {
  if (m_answering.exchange(true)) {
    return;
  }
  if (!m_started && GetFaults().strayByte) {
    m_line.Send("\xFF"); // as when an adapter is plugged in: before any request
  }
  m_started = true;
}

void MemoryDisplay::Stop() {
  m_answering = false;
}

void MemoryDisplay::Hear(std::string_view bytes) {
  if (!m_answering || LineDropped()) {
    return;
  }
  std::vector<LineInput> inputs;
  m_reader.Feed(bytes, inputs);
  for (const LineInput& input : inputs) {
    const Answer answer = Take(input);
    // Input left over from the same write is discarded, and this answer's bytes are not sent.
    if (answer.dropLine) {
      NoteDropped();
      m_line.Hangup();
      return;
    }
    m_line.Send(answer.bytes);
  }
}

} // namespace dz::sim
