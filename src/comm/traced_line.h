#pragma once

// A byte line whose traffic is written to a protocol trace as it passes. Everything is
// handed through unchanged: the trace sees what the port moved, never alters it.

#include "comm/byte_line.h"
#include "comm/line_factory.h"

#include <memory>
#include <string>

namespace dz {

class ProtocolTrace;

class TracedLine final : public ByteLine {
public:
  TracedLine(std::unique_ptr<ByteLine> line, ProtocolTrace& trace);
  ~TracedLine() override;
  TracedLine(const TracedLine&) = delete;
  TracedLine& operator=(const TracedLine&) = delete;

  void ApplySettings(const TComPort& port) override;
  ssize_t ReadSome(char* dest, std::size_t size) override;
  ssize_t WriteSome(const char* data, std::size_t size) override;
  int InputWaiting() override;
  int OutputQueued() override { return m_line->OutputQueued(); }
  void DiscardInput() override;
  bool Gone() override;
  void WaitReadable(std::optional<std::uint32_t> ms) override { m_line->WaitReadable(ms); }
  void WaitWritable(std::optional<std::uint32_t> ms) override { m_line->WaitWritable(ms); }
  [[nodiscard]] std::string Detail(int code) const override { return m_line->Detail(code); }

private:
  void NoteGone(std::string_view how);

  std::unique_ptr<ByteLine> m_line;
  ProtocolTrace& m_trace;
  bool m_goneNoted = false;
};

// The lines of `lines`, each traced to `trace`, which must outlive them; the opening line
// names `portName`, the port as the user named it.
LineFactory TracedLines(LineFactory lines, ProtocolTrace& trace, std::string portName);

} // namespace dz
