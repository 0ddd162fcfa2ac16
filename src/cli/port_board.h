#pragma once

// Where the lines and bars of several ports served at once go. Every line is printed
// whole, led by its port's name, so that lines of different ports never mix. On a
// terminal each port has a bar on a line of its own below the printed lines; otherwise
// progress is a plain line at every quarter. The bars are redrawn for progress at most
// ten times a second: a plant of many ports would otherwise bury the terminal in redraws.
// A terminal with fewer rows than there are ports gets a summary line instead (how many
// are waiting, busy and through) with the busy ports' bars under it.

#include "cli/progress_bar.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace dz::cli {

class PortBoard {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // `now` times the redraws; the system's steady clock unless a test hands in its own.
  // `terminalRows` is the terminal's height, 0 when it is not known.
  PortBoard(std::ostream& out, std::ostream& err, bool terminal, std::vector<std::string> names,
            Clock now = std::chrono::steady_clock::now, std::size_t terminalRows = 0);

  // A line from port `row` to the output (`toErr` false) or the error stream.
  void Line(std::size_t row, bool toErr, std::string_view text);
  void Progress(std::size_t row, int index, int count, std::string_view label);
  // Takes the bars away, so that what follows starts on a clean line.
  void Finish();

private:
  struct Row {
    std::string name;
    std::string bar;      // what the row shows now
    int quarter = -1;     // the last quarter printed as a plain line
    bool through = false; // its progress reached the end
  };
  [[nodiscard]] bool Summarised() const;
  void EraseBars();
  void DrawBars();

  std::mutex m_mutex;
  [[maybe_unused]] std::ostream& m_out; // every line goes to m_err today (see Line)
  std::ostream& m_err;
  bool m_terminal;
  std::vector<Row> m_rows;
  bool m_drawn = false;
  std::size_t m_drawnLines = 0;
  std::size_t m_terminalRows = 0;
  Clock m_now;
  std::optional<std::chrono::steady_clock::time_point> m_lastDrawn;
};

// One port's stream onto the board: whole lines only. Keeps the first error line, the
// reason a failed port's summary gives.
class PortLineBuffer : public std::streambuf {
public:
  PortLineBuffer(PortBoard& board, std::size_t row, bool toErr)
      : m_board(board), m_row(row), m_toErr(toErr) {}
  ~PortLineBuffer() override;
  PortLineBuffer(const PortLineBuffer&) = delete;
  PortLineBuffer& operator=(const PortLineBuffer&) = delete;

  const std::string& FirstLine() const { return m_first; }
  // What was said so far is no error: the next line is kept instead.
  void ForgetFirst() { m_first.clear(); }

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  void Emit();

  PortBoard& m_board;
  std::size_t m_row;
  bool m_toErr;
  std::string m_line;
  std::string m_first;
};

// Port `row`'s bar on the board.
class PortProgress : public ProgressSink {
public:
  PortProgress(PortBoard& board, std::size_t row) : m_board(board), m_row(row) {}
  void Show(int index, int count, std::string_view label) override {
    m_board.Progress(m_row, index, count, label);
  }

private:
  PortBoard& m_board;
  std::size_t m_row;
};

} // namespace dz::cli
