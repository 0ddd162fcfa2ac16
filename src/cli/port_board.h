#pragma once

// Where the lines and bars of several ports served at once go. Every line is printed
// whole, led by its port's name, so that lines of different ports never mix. On a
// terminal each port has a bar on a line of its own below the printed lines; otherwise
// progress is a plain line at every quarter.

#include "cli/progress_bar.h"

#include <iosfwd>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace dz::cli {

class PortBoard {
public:
  PortBoard(std::ostream& out, std::ostream& err, bool terminal, std::vector<std::string> names);

  // A line from port `row` to the output (`toErr` false) or the error stream.
  void Line(std::size_t row, bool toErr, std::string_view text);
  void Progress(std::size_t row, int index, int count, std::string_view label);
  // Takes the bars away, so that what follows starts on a clean line.
  void Finish();

private:
  struct Row {
    std::string name;
    std::string bar;  // what the row shows now
    int quarter = -1; // the last quarter printed as a plain line
  };
  void EraseBars();
  void DrawBars();

  std::mutex m_mutex;
  [[maybe_unused]] std::ostream& m_out; // every line goes to m_err today (see Line)
  std::ostream& m_err;
  bool m_terminal;
  std::vector<Row> m_rows;
  bool m_drawn = false;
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
