/*
 * Puts the lines and progress of many threads on one stream without mixing them. A port's buffer
 * gathers characters into whole lines and hands each to the board, which under its lock wipes the
 * bars, prints the line after the port's name and draws the bars again. Without a terminal there
 * are no bars, and progress is told in lines. EraseBars and DrawBars take no lock themselves, so
 * their caller must hold it.
 */
#include "cli/port_board.h"

#include <ostream>

namespace dz::cli {

namespace {

constexpr std::chrono::milliseconds kRedrawGap{100};

} // namespace

PortBoard::PortBoard(std::ostream& out, std::ostream& err, bool terminal,
                     std::vector<std::string> names, Clock now, std::size_t terminalRows)
    : m_out(out), m_err(err), m_terminal(terminal), m_terminalRows(terminalRows),
      m_now(std::move(now)) {
  for (std::string& name : names) {
    m_rows.push_back(Row{.name = std::move(name), .bar = {}, .quarter = -1});
  }
}

void PortBoard::Line(std::size_t row, bool /*toErr*/, std::string_view text) {
  const std::lock_guard lock{m_mutex};
  EraseBars();
  // Information lines go with the errors: the output holds the results alone.
  m_err << m_rows[row].name << ": " << text << '\n' << std::flush;
  DrawBars();
}

void PortBoard::Progress(std::size_t row, int index, int count, std::string_view label) {
  const std::lock_guard lock{m_mutex};
  Row& shown = m_rows[row];
  if (m_terminal) {
    shown.bar = BarText(index, count) + ' ' + std::string{label};
    shown.through = count > 0 && index >= count;
    // The bars show the new state at the next redraw, or the next line's.
    if (m_lastDrawn && m_now() - *m_lastDrawn < kRedrawGap) {
      return;
    }
    EraseBars();
    DrawBars();
    return;
  }
  // At 9 of 40 this is 36 / 40 = 0 and at 10 it is 1, so a label is printed only when the quarter
  // changes. The -1 a row starts with lets the first report through.
  const int quarter = count > 0 ? index * 4 / count : 4;
  if (quarter != shown.quarter) {
    shown.quarter = quarter;
    m_err << shown.name << ": " << label << '\n' << std::flush;
  }
}

// One line is kept free below the bars: on 24 rows, 22 ports still get a bar each, while 23 ports
// are summed up. Zero rows means an unknown height, and each port then gets its bar.
bool PortBoard::Summarised() const {
  return m_terminalRows > 0 && m_rows.size() + 1 >= m_terminalRows;
}

void PortBoard::Finish() {
  const std::lock_guard lock{m_mutex};
  EraseBars();
}

// Back to the first bar's line and everything below it cleared.
void PortBoard::EraseBars() {
  if (!m_terminal || !m_drawn) {
    return;
  }
  // m_drawnLines must match what DrawBars printed: a higher count would wipe printed lines too, a
  // lower one would leave old bars standing.
  m_err << "\x1b[" << m_drawnLines << "A\r\x1b[J";
  m_drawn = false;
}

void PortBoard::DrawBars() {
  if (!m_terminal) {
    return;
  }
  m_drawnLines = 0;
  if (!Summarised()) {
    for (const Row& row : m_rows) {
      m_err << row.name << ' ' << row.bar << '\n';
    }
    m_drawnLines = m_rows.size();
  } else {
    std::size_t waiting = 0;
    std::size_t through = 0;
    for (const Row& row : m_rows) {
      waiting += row.bar.empty() ? 1 : 0;
      through += row.through ? 1 : 0;
    }
    // A row is through only once it has a bar, so no row counts as both waiting and through, and
    // the subtraction cannot wrap.
    m_err << m_rows.size() << " ports: " << waiting << " waiting, "
          << m_rows.size() - waiting - through << " busy, " << through << " through\n";
    m_drawnLines = 1;
    // The busy ones under it, as many as leave the terminal a line for what is printed.
    for (const Row& row : m_rows) {
      // On 24 rows this stops at 23 lines, the summary and 22 busy ports.
      if (m_drawnLines + 2 > m_terminalRows) {
        break;
      }
      if (!row.bar.empty() && !row.through) {
        m_err << row.name << ' ' << row.bar << '\n';
        ++m_drawnLines;
      }
    }
  }
  m_err << std::flush;
  m_drawn = true;
  m_lastDrawn = m_now();
}

PortLineBuffer::~PortLineBuffer() {
  if (!m_line.empty()) {
    Emit();
  }
}

PortLineBuffer::int_type PortLineBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize PortLineBuffer::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    if (s[i] == '\n') {
      Emit();
    } else {
      m_line += s[i];
    }
  }
  return n;
}

int PortLineBuffer::sync() {
  return 0; // only whole lines go out
}

// Keeps the first error line that is not empty, without the lead, as the reason a failed port's
// result can give.
void PortLineBuffer::Emit() {
  if (m_toErr && m_first.empty() && !m_line.empty()) {
    constexpr std::string_view kPrefix = "dizazuz-cli: ";
    m_first = m_line.starts_with(kPrefix) ? m_line.substr(kPrefix.size()) : m_line;
  }
  m_board.Line(m_row, m_toErr, m_line);
  m_line.clear();
}

} // namespace dz::cli
