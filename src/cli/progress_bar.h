#pragma once

// A one-line progress bar that redraws itself in place on a terminal. When the stream is
// no terminal it prints a plain line at every quarter, as several ports' progress does,
// so that a log shows the run is alive without filling up.

#include <iosfwd>
#include <string>
#include <string_view>

namespace dz::cli {

// Where a bar goes when it is one of several drawn together.
class ProgressSink {
public:
  virtual ~ProgressSink() = default;
  virtual void Show(int index, int count, std::string_view label) = 0;
};

class ProgressBar {
public:
  ProgressBar(std::ostream& out, bool enabled) : m_out(out), m_enabled(enabled) {}
  // A bar drawn by `sink`, which keeps it on a line of its own: Clear leaves it be.
  explicit ProgressBar(std::ostream& out, ProgressSink& sink)
      : m_out(out), m_enabled(false), m_sink(&sink) {}

  // Draws `index` of `count` (0 to count) with `label` after the bar.
  void Show(int index, int count, std::string_view label);
  // Removes the bar, so the next line starts on a clean line.
  void Clear();

private:
  std::ostream& m_out;
  bool m_enabled;
  ProgressSink* m_sink = nullptr;
  std::size_t m_drawn = 0; // characters on the line now
  int m_quarter = -1;      // the last quarter printed as a plain line
};

// "[#####     ]": `index` of `count` as a bar.
std::string BarText(int index, int count);

} // namespace dz::cli
