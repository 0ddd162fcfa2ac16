/*
 * Shows progress in one of three ways: handed on to a sink, as a plain label line at each new
 * quarter, or as a bar drawn over itself after a carriage return.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace dz::cli {

namespace {

constexpr int kBarWidth = 30;

} // namespace

std::string BarText(int index, int count) {
  // 5 of 10 gives 150 / 10 = 15 marks; a count of 0 or less gives a full bar instead of a division
  // by zero.
  const int filled = count > 0 ? std::clamp(index * kBarWidth / count, 0, kBarWidth) : kBarWidth;
  std::string bar{"["};
  bar.append(static_cast<std::size_t>(filled), '#')
      .append(static_cast<std::size_t>(kBarWidth - filled), ' ')
      .append("]");
  return bar;
}

void ProgressBar::Show(int index, int count, std::string_view label) {
  if (m_sink != nullptr) {
    m_sink->Show(index, count, label);
    return;
  }
  if (!m_enabled) {
    const int quarter = count > 0 ? std::clamp(index * 4 / count, 0, 4) : 4;
    if (quarter != m_quarter) {
      m_quarter = quarter;
      m_out << label << '\n' << std::flush;
    }
    return;
  }
  std::string line = BarText(index, count) + ' ';
  line += label;
  const std::size_t drawn = line.size();
  // A shorter line gets spaces at its end, to cover what is left of the longer one before it.
  if (drawn < m_drawn) {
    line.append(m_drawn - drawn, ' ');
  }
  m_out << '\r' << line << std::flush;
  m_drawn = drawn;
}

void ProgressBar::Clear() {
  if (!m_enabled || m_drawn == 0) {
    return;
  }
  m_out << '\r' << std::string(m_drawn, ' ') << '\r' << std::flush;
  m_drawn = 0;
}

} // namespace dz::cli
