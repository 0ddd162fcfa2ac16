#pragma once

// A one-line progress bar that redraws itself in place on a terminal. When the stream is
// no terminal it stays silent, so logs and pipes get only the information lines.

#include <iosfwd>
#include <string_view>

namespace dz::cli {

class ProgressBar {
public:
  ProgressBar(std::ostream& out, bool enabled) : m_out(out), m_enabled(enabled) {}

  // Draws `index` of `count` (0 to count) with `label` after the bar.
  void Show(int index, int count, std::string_view label);
  // Removes the bar, so the next line starts on a clean line.
  void Clear();

private:
  std::ostream& m_out;
  bool m_enabled;
  std::size_t m_drawn = 0; // characters on the line now
};

} // namespace dz::cli
